#include "SampleForm.h"

#include "FormLayout.h"

namespace brisvane::testing {
namespace {
using forms::ControlKind;
using forms::kNoTabStop;
using forms::OnClick;
using forms::OnDblClick;

// ButtonStop comes after ButtonGo in the table but before it in the tab order.
const forms::ControlRow<SampleForm> kSampleLayout[] = {
    {"GroupBoxTop", ControlKind::GroupBox, "", {8, 8, 300, 97}, 0, "Top group"},
    {"ComboBoxPick", ControlKind::ComboBox, "GroupBoxTop", {16, 24, 200, 23}, 0, "", forms::kNoOptions,
     OnClick(&SampleForm::ComboBoxPickClick)},
    {"ButtonGo", ControlKind::Button, "GroupBoxTop", {16, 56, 73, 25}, 2, "Go", forms::kNoOptions,
     OnClick(&SampleForm::ButtonGoClick)},
    {"ButtonStop", ControlKind::Button, "GroupBoxTop", {96, 56, 73, 25}, 1, "Stop"},
    {"LabelNote", ControlKind::Label, "", {8, 120, 60, 15}, kNoTabStop, "Note"},
    {"Memo", ControlKind::Memo, "", {8, 140, 200, 60}, 1, "", forms::kWordWrap | forms::kVerticalScrollBar,
     OnDblClick(&SampleForm::MemoDblClick)},
    {"CheckBoxFlag", ControlKind::CheckBox, "", {220, 140, 100, 17}, 2, "Flag", forms::kNoOptions,
     OnClick(&SampleForm::CheckBoxFlagClick)},
    {"SpinEditCount", ControlKind::SpinEdit, "", {220, 170, 89, 24}, 3, "0"},
    {"ButtonClose", ControlKind::Button, "", {8, 216, 73, 25}, 4, "Close", forms::kNoOptions,
     OnClick(&SampleForm::ButtonCloseClick)},
};

forms::FormSpec SampleSpec() {
  forms::FormSpec design;
  design.name = "SampleForm";
  design.caption = "Sample form";
  design.clientWidth = 330;
  design.clientHeight = 250;
  return design;
}
}  // namespace

SampleForm::SampleForm() : Form(SampleSpec()) {
  forms::BuildForm(*this, kSampleLayout);
  GroupBoxTop = Find<forms::GroupBox>("GroupBoxTop");
  ComboBoxPick = Find<forms::ComboBox>("ComboBoxPick");
  ButtonGo = Find<forms::Button>("ButtonGo");
  ButtonStop = Find<forms::Button>("ButtonStop");
  LabelNote = Find<forms::Label>("LabelNote");
  Memo = Find<forms::Memo>("Memo");
  CheckBoxFlag = Find<forms::CheckBox>("CheckBoxFlag");
  SpinEditCount = Find<forms::SpinEdit>("SpinEditCount");
  ButtonClose = Find<forms::Button>("ButtonClose");
  for (const char* item : {"first", "second", "third"}) ComboBoxPick->Add(item);
}

}  // namespace brisvane::testing
