#include "browser/MainRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisvane {
namespace {

using Lines = std::vector<std::string>;

TEST(MainRules, TellsLinesThatLookLikeCodesFromCodesAndText) {
  const struct {
    const char* line;
    bool looksLikeCode;
  } rows[] = {
      {"8001F000 0009", false},        // a code line
      {"  8001F000 0009  ", false},    // still one
      {"8001F000 ????", true},         // a value left to fill in
      {"8001F000", true},              // no value
      {"8001F000 0009 lives", true},   // text after the value: the line is no code
      {"8001F00G 0009", false},        // no address: just text
      {"8001F00 0009", false},         // seven digits: text, as the code line rule reads it
      {"\"Infinite Lives\"", false},
      {".end", false},
      {"", false},
      {"Add 99 lives", false},
  };
  for (const auto& row : rows) EXPECT_EQ(LooksLikeCodeLine(row.line), row.looksLikeCode) << '"' << row.line << '"';
  EXPECT_TRUE(HoldsCodes({"\"Game\"", "80010000 0001"}));
  EXPECT_TRUE(HoldsCodes({"\"Game\"", "\"Money\"", "80010000 ????"})) << "shown, to be filled in";
  EXPECT_FALSE(HoldsCodes({"\"Game\"", "\"Money\"", "; fill in yourself", ".END"}));
  EXPECT_FALSE(HoldsCodes({}));
}

TEST(MainRules, SendSaysWhatItCouldNotSendAndNothingOtherwise) {
  Lines many;
  for (int k = 0; k < 197; ++k) many.push_back("80010000 0001");
  const struct {
    const char* what;
    Lines memo;
    std::int32_t sent;
    std::string told;
  } rows[] = {
      {"everything", {"\"Game\"", "80010000 0001", ".end"}, 1, ""},
      {"nothing at all", {}, 0, ""},
      {"more than the plugin holds", many, 127, "Sent 127 of 197 code lines: the plugin holds at most 127."},
      {"one line that is no code", {"80010000 0001", "8001F000 ????"}, 1,
       "Sent 1 code line.\n1 line looks like a code but is not one and was not sent: \"8001F000 ????\"."},
      {"lines out of place, and one the plugin does not hold", {"800F004 03E7", "80010000  0001", "8001000 0001"}, 2,
       "Sent 2 of 3 code lines: the plugin holds at most 127.\n2 lines have their address or value out of place, "
       "and are read by their columns:\n"
       "\"800F004 03E7\" as 0800F004 03E7\n\"80010000  0001\" as 80010000 0001"},
      {"two of them and no code", {"  8001F000 ????", "8001F002"}, 0,
       "Sent 0 code lines.\n2 lines look like a code but are not, and were not sent: \"8001F000 ????\" and more."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(SendShortfallText(TallySend(row.memo, row.sent), 127), row.told);
  }
}

TEST(MainRules, SendNamesEachCheatItLeftOutAndWhy) {
  std::vector<HeldCheat> twelve;
  for (int k = 0; k < 12; ++k) twelve.push_back({"C" + std::to_string(k), "a value to fill in: 80010000 ????"});
  const struct {
    const char* what;
    SentCheats sent;
    std::string told;
  } rows[] = {
      {"one cheat", {{1, 1, 0, "", {}}, {{"Joker", "a value to fill in: D00AEE70 ????"}}},
       "Sent 1 code line.\n1 cheat was not sent, none of its codes:\n\"Joker\": a value to fill in: D00AEE70 ????"},
      {"beside lines that were cut", {{130, 127, 0, "", {}}, {{"Long", "130 code lines, more than the 127 a code list holds"}}},
       "Sent 127 of 130 code lines: the plugin holds at most 127.\n1 cheat was not sent, none of its codes:\n"
       "\"Long\": 130 code lines, more than the 127 a code list holds"},
      {"more than a box should list", {{0, 0, 0, "", {}}, twelve},
       "Sent 0 code lines.\n12 cheats were not sent, none of their codes:\n\"C0\": a value to fill in: 80010000 ????\n"
       "\"C1\": a value to fill in: 80010000 ????\n\"C2\": a value to fill in: 80010000 ????\n"
       "\"C3\": a value to fill in: 80010000 ????\n\"C4\": a value to fill in: 80010000 ????\n"
       "\"C5\": a value to fill in: 80010000 ????\n\"C6\": a value to fill in: 80010000 ????\n"
       "\"C7\": a value to fill in: 80010000 ????\n\"C8\": a value to fill in: 80010000 ????\n"
       "\"C9\": a value to fill in: 80010000 ????\nand 2 more."},
      {"nothing left out", {{1, 1, 0, "", {}}, {}}, ""},
  };
  for (const auto& row : rows) EXPECT_EQ(SendShortfallText(row.sent, 127), row.told) << row.what;
}

TEST(MainRules, TheStatusLineSaysWhatTheGameTook) {
  const struct {
    std::int32_t sent;
    SendAnswer answer;
    const char* told;
  } rows[] = {
      {12, SendAnswer::OnInTheGame, "Sent 12 codes: on in the game"},
      {12, SendAnswer::NoGameRunning, "Sent 12 codes: no game running"},
      {1, SendAnswer::OnInTheGame, "Sent 1 code: on in the game"},
      {0, SendAnswer::Awaited, "Sent 0 codes"},
  };
  for (const auto& row : rows) EXPECT_EQ(SendStatusText(row.sent, row.answer), row.told);
}

TEST(MainRules, SaveProposesAFileOfOurOwnBesideAConvertedOne) {
  const struct {
    const char* opened;
    bool converted;
    const char* proposed;
  } rows[] = {
      {"C:\\cheats\\Moss Knight.cht", true, "C:\\cheats\\Moss Knight.txt"},
      {"C:\\cheats\\SLUS-00001.TXT", true, "C:\\cheats\\SLUS-00001 codes.txt"},
      {"C:\\cheats.d\\Game", true, "C:\\cheats.d\\Game.txt"},
      {"C:\\cheats\\.cht", true, "C:\\cheats\\.cht.txt"},
      {"C:\\cheats\\codes.cht", false, "C:\\cheats\\codes.cht"},
  };
  for (const auto& row : rows) EXPECT_EQ(SaveNameAfterOpening(row.opened, row.converted), row.proposed) << row.opened;
}

TEST(MainRules, SaveProposesTheGamesTitleAsAFileNameOfOurFormat) {
  const struct {
    const char* title;
    const char* proposed;
  } rows[] = {
      {"Alpha Game", "C:\\db\\Alpha Game.txt"},
      {"  Tomb Raider  ", "C:\\db\\Tomb Raider.txt"},
      {"Final Fantasy VII (Disc 1/3)", "C:\\db\\Final Fantasy VII (Disc 1_3).txt"},
      {"What? \"Quoted\" <a|b> c:d*e\\f", "C:\\db\\What_ _Quoted_ _a_b_ c_d_e_f.txt"},
      {"Tab\there", "C:\\db\\Tab_here.txt"},
      {"Vol. 2...", "C:\\db\\Vol. 2.txt"},
      {"", "C:\\db\\codes.txt"},
      {" ... ", "C:\\db\\codes.txt"},
  };
  for (const auto& row : rows) EXPECT_EQ(SaveNameForGame("C:\\db\\", row.title), row.proposed) << row.title;
  const std::string longTitle(300, 'x');
  EXPECT_EQ(SaveNameForGame("", longTitle), std::string(100, 'x') + ".txt") << "room left for the folder";
}

TEST(MainRules, TellsTheDatabaseShownFromOtherFiles) {
  const struct {
    const char* path;
    bool shown;
  } rows[] = {
      {"C:\\Games\\Vantrel\\CODELIST.TXT", true},  {"c:\\games\\vantrel\\codelist.txt", true},
      {"C:\\Games\\Vantrel\\CODELIST.INF", true},  {"C:\\Games\\Vantrel\\CODELIST.TXT.txt", false},
      {"C:\\Games\\CODELIST.TXT", false},           {"C:\\Games\\Vantrel\\codes\\CODELIST.TXT", false},
      {"C:\\Games\\Vantrel\\MY CODELIST.TXT", false}, {"", false},
  };
  for (const auto& row : rows) EXPECT_EQ(NamesShownDatabase(row.path, "C:\\Games\\Vantrel\\"), row.shown) << row.path;
}

TEST(MainRules, AddedCodesGoBeforeTheGamesEndLine) {
  const Lines added = {"\"Found by RAM search\"", "8001F000 0003"};
  const struct {
    const char* what;
    Lines box;
    Lines after;
  } rows[] = {
      {"an empty box", {}, added},
      {"a game with its end line", {"\"Game\"", "\"Lives\"", "80010000 0009", ".end"},
       {"\"Game\"", "\"Lives\"", "80010000 0009", "\"Found by RAM search\"", "8001F000 0003", ".end"}},
      {"an upper-case end line, blank lines after it", {"\"Game\"", ".END", "", "  "},
       {"\"Game\"", "\"Found by RAM search\"", "8001F000 0003", ".END", "", "  "}},
      {"no end line", {"80010000 0009", "typed"}, {"80010000 0009", "typed", "\"Found by RAM search\"", "8001F000 0003"}},
      {"an end line before others", {".end", "80010000 0009"}, {".end", "80010000 0009", "\"Found by RAM search\"", "8001F000 0003"}},
      {"only blank lines", {"", ""}, {"", "", "\"Found by RAM search\"", "8001F000 0003"}},
  };
  for (const auto& row : rows) EXPECT_EQ(WithAddedCodes(row.box, added), row.after) << row.what;
}

}  // namespace
}  // namespace brisvane
