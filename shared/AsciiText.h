#pragma once
// Letter case, hexadecimal digits and the trimming of single-byte text, by ASCII alone whatever
// the locale: file names, markers, settings lines and code fields are read this way in both
// programs.
#include <string>
#include <string_view>

namespace brisvane {

constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

// Every byte's digit value, so a code's fields are read one lookup a character.
struct HexDigitValues {
  signed char value[256];
  constexpr HexDigitValues() : value{} {
    for (int c = 0; c < 256; ++c) {
      value[c] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                 : -1);
    }
  }
};

inline constexpr HexDigitValues kHexDigitValues;

// 0 to 15, or -1 for anything but 0-9, A-F and a-f.
inline int HexDigitValue(char c) { return kHexDigitValues.value[static_cast<unsigned char>(c)]; }

// Removes leading and trailing characters 0 to 32 (blanks and control characters); bytes above
// 127 stay, as single-byte text has no other blanks.
inline std::string_view TrimControls(std::string_view text) {
  const auto isControlOrBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isControlOrBlank(text[first])) ++first;
  while (last > first && isControlOrBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Every character 0 to 31 becomes a blank: a control character inside a line could end a
// database (Ctrl+Z) or cut it in the memo (NUL).
inline void BlankControls(std::string& text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
}

}  // namespace brisvane
