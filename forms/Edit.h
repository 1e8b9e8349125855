#pragma once
// A one-line text field.
#include "Control.h"

namespace brisvane::forms {

class Edit : public Control {
 public:
  static constexpr ControlKind kKind = ControlKind::Edit;
  using Control::Control;

 protected:
  WindowParams Params() const override;
};

}  // namespace brisvane::forms
