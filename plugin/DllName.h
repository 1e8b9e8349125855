#pragma once
// File name rules shared by the folder search and the dialog's plugin listing.
#include <string>
#include <string_view>

namespace brisvane {

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

// The extension runs from the last "." that follows the last "\" or ":".
inline bool HasDllExtension(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\:");
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) return false;
  return UpperAscii(name.substr(dot)) == ".DLL";
}

}  // namespace brisvane
