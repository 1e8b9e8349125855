#pragma once
// Controls with a list of text items: the editable drop-down combo box and the list box.
#include <string>
#include <vector>

#include "Control.h"
#include "TypeAhead.h"

namespace brisvane::forms {

class ListControl : public Control {
 public:
  using Control::Control;

  // Removes every item; a combo box keeps the text it shows.
  void Clear();
  void Add(const std::string& item);
  int Count() const;
  std::string Item(int index) const;
  // -1: none selected.
  int ItemIndex() const;
  // Selects without raising an event; -1 clears the selection.
  void SetItemIndex(int index);

  struct Messages {
    unsigned reset, add, count, textLength, text, currentSelection, setSelection;
  };

 protected:
  virtual const Messages& ListMessages() const = 0;
};

class ComboBox : public ListControl {
 public:
  static constexpr ControlKind kKind = ControlKind::ComboBox;
  using ListControl::ListControl;

 protected:
  WindowParams Params() const override;
  void AfterCreate() override;
  void Notified(unsigned code) override;  // a choice in the list raises onClick
  int WindowHeight(int height) const override;
  const Messages& ListMessages() const override;
};

class ListBox : public ListControl {
 public:
  static constexpr ControlKind kKind = ControlKind::ListBox;
  using ListControl::ListControl;

  void SetItemHeight(int height);

 protected:
  WindowParams Params() const override;
  void Notified(unsigned code) override;  // a change of selection raises onClick
  // Typed characters go to the item that starts with them, as a word (TypeAhead).
  bool OwnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result) override;
  const Messages& ListMessages() const override;

 private:
  TypeAhead typeAhead_;
};

}  // namespace brisvane::forms
