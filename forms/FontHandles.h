#pragma once
// Font descriptions as the platform's font objects and colours.
#include "Font.h"
#include "Win32Forms.h"

namespace brisvane::forms {

LOGFONTW ToLogFont(const FontSpec& font);
FontSpec FromLogFont(const LOGFONTW& logFont, COLORREF color);
HFONT CreateFontHandle(const FontSpec& font);
COLORREF ResolveColor(std::uint32_t color);

}  // namespace brisvane::forms
