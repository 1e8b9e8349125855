#include "UnitAbt.h"

#include "FormLayout.h"

namespace brisvane {

namespace {
using F = TFormAbout;

constexpr char kAboutText[] =
    "Title: Brisvane\r\n"
    "Version: 1.02\r\n"
    "Made by the Brisvane project, 2026\r\n"
    "Web: https://brisvane.example/\r\n"
    "\r\n"
    "Thanks to:\r\n"
    "code writers, emulator authors, players, testers";

const forms::ControlRow<F> kLayout[] = {
    {"Memo", forms::ControlKind::Memo, "", {16, 16, 297, 161}, 0, kAboutText, forms::kReadOnly | forms::kNoBorder},
    {"Button", forms::ControlKind::Button, "", {128, 192, 73, 25}, 1, "OK", forms::kNoOptions,
     forms::OnClick(&F::ButtonClick)},
};

forms::FormSpec AboutSpec() {
  forms::FormSpec design;
  design.name = "FormAbout";
  design.caption = "About Brisvane";
  design.clientWidth = 329;
  design.clientHeight = 225;
  return design;
}
}  // namespace

TFormAbout::TFormAbout() : Form(AboutSpec()) {
  forms::BuildForm(*this, kLayout);
  Memo = Find<forms::Memo>("Memo");
  Button = Find<forms::Button>("Button");
}

void TFormAbout::ButtonClick(forms::Component&) { Close(); }

}  // namespace brisvane
