// codelist-build as a player runs it: folders of cheat files in, one CODELIST.TXT out, which
// Vantrel's own index then reads.
#include "CodeListBuild.h"
#include "CodeListCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "CodeBlock.h"
#include "CodeDatabase.h"
#include "CodeText.h"
#include "SelectionModel.h"
#include "SizeLimits.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const fs::path kFixtures = BUILDER_FIXTURES_DIR;

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("codelist-build-test-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

struct BuildRun {
  int status;
  std::string out;
  std::string err;
};

BuildRun Build(const Lines& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCodeListBuild(arguments, out, err);
  return {status, out.str(), err.str()};
}

struct GameSeen {
  std::string title;
  std::vector<std::string> captions;
  std::vector<bool> checks;
};

GameSeen SeenInVantrel(const GameIndex& index, std::size_t item, const fs::path& database) {
  TextLines document;
  EXPECT_TRUE(LoadGameFromFile(index, std::ptrdiff_t(item), database.string(), document));
  const SelectionView view = ComputeSelectionView(document);
  GameSeen seen{view.title, {}, InitialChecks(view)};
  for (const SelectionEntry& entry : view.entries) seen.captions.push_back(entry.caption);
  return seen;
}

TEST(CodeListBuild, BuildsOneDatabaseFromFoldersOfEachKindThatVantrelBrowses) {
  TempFolder temp;
  const fs::path database = temp.Path() / "CODELIST.TXT";
  const BuildRun run = Build({(kFixtures / "libretro").string(), (kFixtures / "pcsxr").string(),
                         (kFixtures / "lists").string(), "-o", database.string()});
  ASSERT_EQ(run.status, kBuildDone) << run.err;
  EXPECT_NE(run.out.find(": 6 files, 6 games, 11 cheats\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("passed over 2 files\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Empty.cht: not a cheat file\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("readme.md: not a cheat file\n"), std::string::npos) << run.out;

  const std::string text = ReadFile(database);
  EXPECT_EQ(SplitLines(text).size() * 2, std::size_t(std::count(text.begin(), text.end(), '\r')) +
                                             std::size_t(std::count(text.begin(), text.end(), '\n')))
      << "every line ends in CR LF";

  const GameIndex index = BuildGameIndexFromFile(database.string());
  // By title whatever the letter case; the two games of one title in the order of their folders.
  const GameSeen expected[] = {
      {"alpha Sprint", {"Always First", "Max Speed"}, {true, false}},
      {"Caf\xE9 Racer", {"Infinite Coffee"}, {true}},
      {"Moss Knight (USA)", {"Infinite Health", "Max Gold", "Have Every Sword"}, {true, false, true}},
      {"Moss Knight (USA)", {"Walk Through Walls"}, {false}},
      {"Starfall Racer", {"Infinite Fuel", "Start On Track"}, {true, false}},
      {"Zed Blaster", {"Infinite Bombs", "Level Select"}, {true, false}},
  };
  ASSERT_EQ(GameCount(index), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(expected[k].title);
    EXPECT_EQ(index.titles[k], expected[k].title);
    const GameSeen seen = SeenInVantrel(index, k, database);
    EXPECT_EQ(seen.title, expected[k].title);
    EXPECT_EQ(seen.captions, expected[k].captions);
    EXPECT_EQ(seen.checks, expected[k].checks);
  }

  // Every code reaches "Send"; the value left for the player to fill in does not.
  TextLines document;
  ASSERT_TRUE(LoadGameFromFile(index, 4, database.string(), document));
  CodeBlock block{};
  ASSERT_EQ(TextToBlock(document, block, kMaxCodes), 2);
  EXPECT_EQ(BlockToText(block), (Lines{"80020000 0063", "80020012 0001"}));
}

TEST(CodeListBuild, PassesOverWhatIsNoCheatFileAndSaysWhy) {
  TempFolder temp;
  const fs::path folder = temp.Path() / "in";
  fs::create_directories(folder);
  WriteFile(folder / "good.cht", "[*Lives]\n80010000 0009\n");
  WriteFile(folder / "picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR80010000 0009\n", 29));
  WriteFile(folder / "huge.cht", "[*Lives]\n80010000 0009\n");
  fs::resize_file(folder / "huge.cht", kCodeFileByteLimit + 1);
  WriteFile(folder / "limit.cht", "[*Lives]\n80010000 0009\n");
  fs::resize_file(folder / "limit.cht", kCodeFileByteLimit);

  const BuildRun run = Build({folder.string(), "-o", (temp.Path() / "out.txt").string()});
  ASSERT_EQ(run.status, kBuildDone) << run.err;
  EXPECT_NE(run.out.find(": 1 files, 1 games, 1 cheats\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("huge.cht: over the size limit\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("picture.png: not a cheat file\n"), std::string::npos) << run.out;
  // A file of exactly the limit is read; its NUL bytes make it no cheat file.
  EXPECT_NE(run.out.find("limit.cht: not a cheat file\n"), std::string::npos) << run.out;
}

TEST(CodeListBuild, ReadsUtf16FilesByTheirMark) {
  TempFolder temp;
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("[*Lives]\r\n80010000 0009\r\n")) utf16 += std::string{c, '\0'};
  WriteFile(temp.Path() / "wide.cht", utf16);
  const CodeList list = ReadCodeList({temp.Path() / "wide.cht"});
  ASSERT_EQ(list.games.size(), 1u);
  EXPECT_EQ(GameLines(list.games[0]), (Lines{"\"wide\"", "\"Lives\"", "80010000 0009", ".END"}));
}

TEST(CodeListBuild, NeverReplacesAnOutputUnlessForcedAndRefusesWhatItCannotDo) {
  TempFolder temp;
  const fs::path folder = temp.Path() / "in";
  fs::create_directories(folder);
  WriteFile(folder / "good.cht", "[*Lives]\n80010000 0009\n");
  const fs::path existing = temp.Path() / "existing.txt";
  const fs::path inside = folder / "CODELIST.TXT";
  const std::string kept = "\"Kept\"\r\n\"Lives\"\r\n80010000 0001\r\n.END\r\n";
  const std::string built = "\"good\"\r\n\"Lives\"\r\n80010000 0009\r\n.END\r\n\r\n";
  struct Row {
    const char* what;
    Lines arguments;
    int status;
    std::string existingAfter;
  } rows[] = {
      {"nothing asked", {}, kBuildUsage, kept},
      {"no output", {folder.string()}, kBuildUsage, kept},
      {"no folder", {"-o", existing.string()}, kBuildUsage, kept},
      {"an unknown option", {"--fast", folder.string(), "-o", existing.string()}, kBuildUsage, kept},
      {"a folder that is not there", {(temp.Path() / "missing").string(), "-o", (temp.Path() / "new.txt").string()},
       kBuildFailed, kept},
      {"an existing output", {folder.string(), "-o", existing.string()}, kBuildFailed, kept},
      {"an existing output, forced", {folder.string(), "-o", existing.string(), "--force"}, kBuildDone, built},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFile(existing, kept);
    const BuildRun run = Build(row.arguments);
    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    EXPECT_EQ(ReadFile(existing), row.existingAfter);
    EXPECT_FALSE(fs::exists(temp.Path() / "new.txt"));
    EXPECT_EQ(row.status == kBuildDone, run.err.empty()) << run.err;
  }

  // An output inside a folder it reads is never read back as one of its cheat files.
  for (int round = 0; round < 2; ++round) {
    const BuildRun run = Build({folder.string(), "-o", inside.string(), "--force"});
    ASSERT_EQ(run.status, kBuildDone) << run.err;
    EXPECT_NE(run.out.find(": 1 files, 1 games, 1 cheats\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(inside), built);
  }
}

#ifndef _WIN32
// Descriptors for the folder given and none more, so its subfolder cannot be opened.
class OneMoreDescriptor {
 public:
  OneMoreDescriptor() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowestFree = open("/dev/null", O_RDONLY);
    close(lowestFree);
    rlimit limit = saved_;
    limit.rlim_cur = rlim_t(lowestFree) + 1;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~OneMoreDescriptor() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(CodeListBuild, ASubfolderThatCannotBeOpenedFailsTheListing) {
  TempFolder temp;
  fs::create_directories(temp.Path() / "in" / "more");
  WriteFile(temp.Path() / "in" / "top.cht", "[*Lives]\n80010000 0009\n");
  WriteFile(temp.Path() / "in" / "more" / "deep.cht", "[*Lives]\n80010000 0009\n");
  std::vector<fs::path> files;
  bool listed;
  {
    const OneMoreDescriptor limit;
    listed = ListFiles({temp.Path() / "in"}, temp.Path() / "out.txt", files);
  }
  EXPECT_FALSE(listed) << files.size() << " files listed";
}
#endif

}  // namespace
}  // namespace brisvane
