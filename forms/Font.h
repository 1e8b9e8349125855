#pragma once
// A form's font: every control of the form follows it.
#include <cstdint>
#include <string>

namespace brisvane::forms {

// Colours are COLORREF values, or kWindowTextColor, which follows the system's setting.
constexpr std::uint32_t kWindowTextColor = 0xFF000008;

struct FontChoice {
  std::wstring face = L"Arial";
  int height = -12;  // negative: the character height in pixels, as the platform counts it
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint8_t charSet = 1;  // the platform's default character set
  std::uint32_t color = kWindowTextColor;
};

// The initial font of the font dialogs: MS PGothic, written in full-width letters.
FontChoice FontDialogInitialFont();

}  // namespace brisvane::forms
