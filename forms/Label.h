#pragma once
// A line of static text; an auto-sized label takes the size of its text in the form's font.
#include "Control.h"

namespace brisvane::forms {

class Label : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::Label;
  using Control::Control;

  void SetCaption(const std::string& caption);

 protected:
  WindowParams Params() const override;
  void AfterCreate() override;
  void FontChanged() override;

 private:
  void FitToText();
};

}  // namespace brisvane::forms
