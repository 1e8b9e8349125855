#include "Label.h"

#include "Form.h"
#include "Win32Forms.h"

namespace brisvane::forms {

Control::WindowParams Label::Params() const { return {"STATIC", SS_LEFT | SS_NOPREFIX, 0}; }

void Label::AfterCreate() {
  if (Options() & kAutoSize) FitToText();
}

void Label::FontChanged() {
  if (Options() & kAutoSize) FitToText();
}

void Label::SetCaption(const std::string& caption) {
  SetText(caption);
  if (Options() & kAutoSize) FitToText();
}

void Label::FitToText() {
  HWND hwnd = static_cast<HWND>(window_);
  if (!hwnd) return;
  std::string text = Text();
  // An empty label keeps the height of one line.
  if (text.empty()) text = " ";
  HDC dc = GetDC(hwnd);
  HGDIOBJ previousFont = SelectObject(dc, static_cast<HFONT>(OwnerForm().FontHandle()));
  RECT extent = {0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), int(text.size()), &extent, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, previousFont);
  ReleaseDC(hwnd, dc);
  const Bounds bounds = GetBounds();
  SetBounds({bounds.left, bounds.top, int(extent.right - extent.left), int(extent.bottom - extent.top)});
}

}  // namespace brisvane::forms
