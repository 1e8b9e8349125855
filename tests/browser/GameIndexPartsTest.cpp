#include "browser/GameIndexParts.h"
#include "tests/browser/TrickleSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shared/FileByteSource.h"

namespace brisvane {
namespace {

// A source whose reads fail from an offset on, as a failing drive does.
class FailingFrom final : public ByteSource {
 public:
  FailingFrom(std::string_view bytes, std::uint64_t failFrom) : bytes_(bytes), failFrom_(failFrom) {}
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (offset >= failFrom_) return 0;
    return bytes_.ReadAt(offset, buffer, std::size_t(std::min<std::uint64_t>(size, failFrom_ - offset)));
  }

 private:
  MemoryByteSource bytes_;
  std::uint64_t failFrom_;
};

const std::string kThreeGames =
    "\"Starfall Racer\"\r\n\"Infinite Fuel\"\r\n80020000 0063\r\n.END\r\n\r\n"
    "\"Moss Knight\"\r\n\"Infinite Health\" .off\r\n80030000 00FF\r\n\r\n.end\r\n"
    "\"Third\"\n\"a\"\n.end\n";

// However the file falls into parts, at any boundary: inside a title, a description that looks
// like one, a code line, between CR and LF, a part holding no end marker at all.
TEST(GameIndexParts, EveryWayOfCuttingAFileGivesTheIndexOfOneScan) {
  const std::string texts[] = {
      kThreeGames,
      // A game longer than several parts, and descriptions before its end that look like titles.
      "\"Long\"\r\n" + std::string(300, 'x') + "\r\n\"desc\"\r\n" + std::string(200, 'y') +
          "\r\n.END\r\n\"Next\"\r\n.END",
      // Lone CRs and LFs as line ends, an unclosed last game, an end marker before any title.
      ".END\r\"A\"\r.END\r\r\n\"B\"\n\"b1\"\r\n.end\n\"C\"\r\n\"c1\"\r\n",
      // No line end at all for longer than a boundary looks.
      "\"Wide\"\r\n" + std::string(70 * 1024, 'z') + "\r\n.END\r\n\"Last\"\r\n.END\r\n",
  };
  for (const std::string& text : texts) {
    MemoryByteSource one(text);
    const GameIndex expected = BuildGameIndex(one);
    for (std::size_t parts = 2; parts <= 9; ++parts) {
      SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes in " + std::to_string(parts) + " parts");
      const GameIndex index =
          BuildGameIndexInParts(one, [&] { return std::make_unique<MemoryByteSource>(text); }, text.size(), parts);
      EXPECT_EQ(index, expected);
      EXPECT_EQ(Titles(index), Titles(expected));
    }
  }
}

// Where the data ends early (a Ctrl+Z, or a read that fails), no part after it adds a game, as one
// scan adds none after it.
TEST(GameIndexParts, NoPartAfterTheDataEndedAddsAGame) {
  const std::string withCtrlZ = kThreeGames.substr(0, 60) + '\x1A' + kThreeGames.substr(60);
  for (std::size_t parts = 2; parts <= 6; ++parts) {
    MemoryByteSource one(withCtrlZ);
    EXPECT_EQ(BuildGameIndexInParts(one, [&] { return std::make_unique<MemoryByteSource>(withCtrlZ); },
                                    withCtrlZ.size(), parts),
              BuildGameIndex(one));
    for (std::uint64_t failFrom : {std::uint64_t(20), std::uint64_t(70), std::uint64_t(100)}) {
      FailingFrom failing(kThreeGames, failFrom);
      const GameIndex expected = BuildGameIndex(failing);
      const GameIndex index = BuildGameIndexInParts(
          failing, [&] { return std::make_unique<FailingFrom>(kThreeGames, failFrom); }, kThreeGames.size(), parts);
      EXPECT_EQ(index, expected) << parts << " parts, reads failing from " << failFrom;
    }
  }
}

// A file large enough to be read in parts gives what one scan of it gives.
TEST(GameIndexParts, ALargeFileReadInPartsGivesTheIndexOfOneScan) {
  const auto path = std::filesystem::temp_directory_path() / "vantrel-db-large-CODELIST.TXT";
  {
    std::ofstream out(path, std::ios::binary);
    for (int k = 0; k < 40000; ++k) {
      out << "\"Game " << k << "\"\r\n\"Infinite Lives\" .off\r\n" << std::string(400, '8') << "\r\n.END\r\n";
    }
  }
  GameIndex expected;
  {
    FileByteSource one(path.string());
    expected = BuildGameIndex(one);
  }
  const GameIndex index = BuildGameIndexFromFile(path.string());
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  EXPECT_EQ(GameCount(expected), 40000u);
  EXPECT_EQ(index, expected);
}

}  // namespace
}  // namespace brisvane
