#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace brisvane {

// Cuts a program's full file name back to its folder, keeping the trailing backslash. The
// character at position 0 is never tested, so with no later backslash only it remains.
inline void CutToFolder(char* text, std::size_t maxChars) {
  std::size_t i = std::min(strnlen(text, maxChars), maxChars);
  while (i > 0 && text[i] != '\\') --i;
  text[i + 1] = '\0';
}

}  // namespace brisvane
