#pragma once
// A form's controls as a table: name, kind, parent, position, tab order, text, options and the
// member of the form that handles the control's event. The table reads like the form's
// description, and BuildForm creates it.
#include <cstddef>
#include <string>

#include "Form.h"

namespace brisvane::forms {

enum class EventKind { None, Click, DblClick };

template <class F>
struct EventBinding {
  EventKind kind = EventKind::None;
  void (F::*handler)(Component& sender) = nullptr;
};

template <class F>
constexpr EventBinding<F> OnClick(void (F::*handler)(Component&)) {
  return {EventKind::Click, handler};
}

template <class F>
constexpr EventBinding<F> OnDblClick(void (F::*handler)(Component&)) {
  return {EventKind::DblClick, handler};
}

template <class F>
struct ControlRow {
  const char* name;
  ControlKind kind;
  const char* parent;  // "" for the form itself
  Bounds bounds;
  int tabOrder;
  const char* text;
  unsigned options = kNoOptions;
  EventBinding<F> event = {};
};

template <class F, std::size_t N>
void BuildForm(F& form, const ControlRow<F> (&rows)[N]) {
  for (const ControlRow<F>& row : rows) {
    ControlSpec design;
    design.name = row.name;
    design.kind = row.kind;
    design.parent = *row.parent ? form.FindControl(row.parent) : nullptr;
    design.bounds = row.bounds;
    design.tabOrder = row.tabOrder;
    design.text = row.text;
    design.options = row.options;
    Control& control = form.AddControl(design);
    if (row.event.kind == EventKind::None) continue;
    auto handler = row.event.handler;
    EventHandler bound = [&form, handler](Component& sender) { (form.*handler)(sender); };
    (row.event.kind == EventKind::Click ? control.onClick : control.onDblClick) = std::move(bound);
  }
  form.ArrangeTabOrder();
}

}  // namespace brisvane::forms
