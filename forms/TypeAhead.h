#pragma once
// Typing in a list, as the platform's own lists take it: characters typed less than
// kTypeAheadPauseMs apart make one word, and the list goes to the first item, from the selected
// one on, that starts with the word. One letter, or the same letter again and again, steps to the
// next item that starts with it. Letter case counts for no letter from A to Z.
#include <cstdint>
#include <functional>
#include <string>

namespace brisvane::forms {

inline constexpr std::uint32_t kTypeAheadPauseMs = 1000;

class TypeAhead {
 public:
  // The item to select for a character typed at timeMs (a millisecond clock, which may wrap) in
  // a list of count items whose selected item is current (-1: none); -1 when no item starts with
  // what was typed, and the selection stays.
  int Type(char character, std::uint32_t timeMs, int current, int count,
           const std::function<std::string(int index)>& itemAt);

 private:
  std::string word_;
  std::uint32_t lastTimeMs_ = 0;
};

}  // namespace brisvane::forms
