#include "Windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace brisvane {
namespace {

TEST(Windows1252, TakesWellFormedUtf8AndLeavesEightBitTextAlone) {
  struct Row {
    const char* what;
    std::string text;
    std::string converted;
  } rows[] = {
      {"ASCII", "plain", "plain"},
      {"Latin-1 letters", "Pok\xC3\xA9mon \xC3\x9F", "Pok\xE9mon \xDF"},
      {"the code page's own row 80-9F", "\xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D \xC5\xB8", "\x80 \x93\x94 \x9F"},
      {"characters it lacks", "\xE6\x97\xA5 \xF0\x9F\x98\x80 \xC2\x85", "? ? ?"},
      {"a byte order mark goes", "\xEF\xBB\xBF" "abc", "abc"},
      {"already 8-bit", "caf\xE9 \x93x\x94", "caf\xE9 \x93x\x94"},
      {"an overlong form is no UTF-8", "\xC0\xAF \xC3\xA9", "\xC0\xAF \xC3\xA9"},
      {"a surrogate is no UTF-8", "\xED\xA0\x80 \xC3\xA9", "\xED\xA0\x80 \xC3\xA9"},
      {"beyond U+10FFFF is no UTF-8", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
      {"a cut sequence is no UTF-8", "\xC3\xA9\xE2\x82", "\xC3\xA9\xE2\x82"},
  };
  for (const Row& row : rows) EXPECT_EQ(ToWindows1252(row.text), row.converted) << row.what;
}

}  // namespace
}  // namespace brisvane
