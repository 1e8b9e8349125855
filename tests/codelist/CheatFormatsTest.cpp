#include "CheatFormats.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "LineReader.h"

namespace brisvane {
namespace {

using Lines = std::vector<std::string>;

std::string Printable(const Lines& lines) {
  std::string shown;
  for (const std::string& line : lines) {
    for (char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte >= 127) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
      } else {
        shown += c;
      }
    }
    shown += " | ";
  }
  return shown;
}

// ---- Kinds ---------------------------------------------------------------------------------

TEST(CheatFileKind, IsToldByContentAlone) {
  struct Row {
    const char* what;
    std::string text;
    CheatFileKind kind;
  } rows[] = {
      {"libretro with its count", "cheats = 1\n\ncheat0_desc = \"A\"\ncheat0_code = \"80010000+0001\"\n",
       CheatFileKind::kLibretro},
      {"libretro with the count last", "cheat0_code = \"80010000+0001\"\r\ncheats = \"1\"\r\n",
       CheatFileKind::kLibretro},
      {"libretro behind a byte order mark", "\xEF\xBB\xBF" "cheats = 0\n", CheatFileKind::kLibretro},
      {"PCSX-Reloaded", "[*Infinite HP]\n80012345 0064\n", CheatFileKind::kPcsxReloaded},
      {"PCSX-Reloaded after a note", "codes for disc 1\n[Max Gold]\n\n80012345 0064\n",
       CheatFileKind::kPcsxReloaded},
      {"a plain list", "Infinite HP\n80012345 0064\n", CheatFileKind::kLines},
      {"brackets without codes in a list", "Notes\n[see below]\nsome text\n", CheatFileKind::kLines},
      {"the game shape wins over keys", "\"Game\"\ncheats = 1\n.END\n", CheatFileKind::kLines},
      {"an empty file", "", CheatFileKind::kLines},
      {"bytes of no text", std::string("\x89PNG\r\n\x1a\n\0\0", 10), CheatFileKind::kLines},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DetectCheatFileKind(row.text), row.kind) << row.what;
  }
}

// ---- Conversion into the game shape -----------------------------------------------------------

struct DocumentRow {
  const char* what;
  const char* fileName;
  std::string text;
  Lines document;
};

void ExpectDocuments(const DocumentRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Lines document = CodeDocumentOf(rows[i].fileName, rows[i].text);
    EXPECT_EQ(document, rows[i].document) << rows[i].what << "\n  got: " << Printable(document);
  }
}

TEST(CheatFormats, LibretroFilesBecomeOneGameNamedAfterTheFile) {
  const DocumentRow rows[] = {
      {"pairs joined by plus signs, one written with a blank, switched on and off",
       "C:\\cheats\\Moss Knight (USA).cht",
       "cheats = 2\r\n\r\n"
       "cheat0_desc = \"Infinite Health\"\r\ncheat0_code = \"801AC4AC+0032+801AC4B0+32\"\r\ncheat0_enable = true\r\n\r\n"
       "cheat1_desc = \"Max Gold\"\r\ncheat1_code = \"80030004 270F+80030006 0000\"\r\ncheat1_enable = false\r\n",
       {"\"Moss Knight (USA)\"", "\"Infinite Health\"", "801AC4AC 0032", "801AC4B0 0032",
        "\"Max Gold\" .off", "80030004 270F", "80030006 0000", ".END"}},
      {"no enable line: off; numbers out of order; no code at all", "/home/p/Starfall.cht",
       "cheat1_desc = \"Second\"\ncheat1_code = \"80020000+0001\"\ncheat1_enable = TRUE\n"
       "cheat0_desc = \"First\"\ncheat0_code = \"80020004+0002\"\ncheat2_desc = \"Empty\"\ncheat2_enable = 1\n",
       {"\"Starfall\"", "\"First\" .off", "80020004 0002", "\"Second\"", "80020000 0001", "\"Empty\"", ".END"}},
      {"values to fill in stay text; so do fields that are no code", "g.cht",
       "cheats = 1\ncheat0_desc = \"Pick Level\"\n"
       "cheat0_code = \"D01AC4AC+????+801AC4B0+00??+801AC4AC0+32+.end+1+80010000\"\ncheat0_enable = true\n",
       {"\"g\"", "\"Pick Level\"", "D01AC4AC ????", "801AC4B0 00??", "; 801AC4AC0 32", "; .end 1",
        "80010000", ".END"}},
      {"descriptions lose quotes, controls and off markers; an empty one is numbered", "g.cht",
       "cheats = 3\ncheat0_desc = \"Say \"Hi\" \"\ncheat0_enable = true\n"
       "cheat1_desc = \"Lights.Off\x1a\"\ncheat1_enable = true\ncheat2_desc = \"\"\ncheat2_enable = true\n",
       {"\"g\"", "\"Say Hi\"", "\"Lights Off\"", "\"Cheat 3\"", ".END"}},
      {"UTF-8 comes over in the window's code page", "Pok\xE9 Quest.cht",
       "cheats = 1\ncheat0_desc = \"Pok\xC3\xA9mon \xE2\x80\x9C" "Best\xE2\x80\x9D \xE6\x97\xA5\"\ncheat0_enable = true\n",
       {"\"Pok\xE9 Quest\"", "\"Pok\xE9mon \x93" "Best\x94 ?\"", ".END"}},
  };
  ExpectDocuments(rows, std::size(rows));
}

TEST(CheatFormats, PcsxReloadedFilesBecomeOneGameNamedAfterTheFile) {
  const DocumentRow rows[] = {
      {"a star switches a cheat on; lines that would break the game stay text", "SLUS-00001.cht",
       "[*Infinite HP]\n80012345 0064\n[Max Money]\n80023456 FFFF\n\n  80023458\t0098  \n"
       "[99 Lives \"cheat\"]\nD0012345 ????\n\"sneaky\"\n.END\n",
       {"\"SLUS-00001\"", "\"Infinite HP\"", "80012345 0064", "\"Max Money\" .off", "80023456 FFFF",
        "80023458 0098", "\"99 Lives cheat\" .off", "D0012345 ????", "; \"sneaky\"", "; .END", ".END"}},
      {"lines before the first cheat are passed over; an empty name is numbered", "x.cht",
       "found on a forum\n[]\n80010000 0001\n[*]\n",
       {"\"x\"", "\"Cheat 1\" .off", "80010000 0001", "\"Cheat 2\"", ".END"}},
  };
  ExpectDocuments(rows, std::size(rows));
}

TEST(CheatFormats, OtherFilesOpenExactlyAsTheirLines) {
  const std::string texts[] = {
      "Infinite HP\r\n80012345 0064\r\n",
      "\"Game\"\r\n\"Lives\" .off\r\n80010000 0009\r\n.END\r\n",
      "Caf\xE9 \xC3\xA9\r\n",
      std::string("junk\0\x1a\rmore", 11),
      "",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(CodeDocumentOf("list.txt", text), SplitLines(text)) << Printable({text});
  }
}

TEST(CheatFormats, PlainListsAndGameShapedFilesGiveTheirCheats) {
  struct Row {
    const char* what;
    std::string text;
    Lines lines;
  } rows[] = {
      {"a list as cheat sites print it",
       "Moss Knight codes, from the back of a magazine\n\nInfinite Health\n80030000 00FF\nMax Gold\n"
       "80030004 270F\n\n80030006 0000\nWalk Through Walls .off\n80030200 0001\nThanks for reading\n",
       {"\"T\"", "\"Infinite Health\"", "80030000 00FF", "\"Max Gold\"", "80030004 270F", "80030006 0000",
        "\"Walk Through Walls\" .off", "80030200 0001", ".END"}},
      {"a file in the game shape", "\"Brisvane Demo Game\"\r\n; Lives counter\r\n\"Infinite Lives\"\r\n"
       "8001F000 0009\r\n\"Max Score\" .off\r\n8001F008 FFFF\r\n.END\r\n",
       {"\"T\"", "\"Infinite Lives\"", "8001F000 0009", "\"Max Score\" .off", "8001F008 FFFF", ".END"}},
      {"codes before any text", "80010000 0001\n", {"\"T\"", "\"Cheat 1\"", "80010000 0001", ".END"}},
      {"text alone", "just words\n\nmore words\n", {"\"T\"", ".END"}},
  };
  for (const Row& row : rows) {
    const Lines lines = GameLines(ReadCheatFile("T", row.text));
    EXPECT_EQ(lines, row.lines) << row.what << "\n  got: " << Printable(lines);
  }
}

TEST(CheatFormats, TitlesComeFromTheFileName) {
  struct Row {
    const char* fileName;
    const char* title;
  } rows[] = {
      {"C:\\games\\Moss Knight.cht", "Moss Knight"},
      {"/home/p/cheats/Star \"X\".cht", "Star X"},
      {"D:name.with.dots.cht", "name.with.dots"},
      {".cht", ".cht"},
      {"noext", "noext"},
      {"folder/", "Untitled"},
      {"\"\".cht", "Untitled"},
  };
  for (const Row& row : rows) EXPECT_EQ(TitleFromFileName(row.fileName), row.title) << row.fileName;
}

}  // namespace
}  // namespace brisvane
