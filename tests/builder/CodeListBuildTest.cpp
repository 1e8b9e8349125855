// codelist-build as a player runs it: folders of cheat files in, one CODELIST.TXT out, which
// Vantrel's own index then reads.
#include "builder/CodeListBuild.h"
#include "builder/CodeListCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/posix/OpenRegularFile.h"
#endif

#include "browser/CodeDatabase.h"
#include "browser/SelectionModel.h"
#include "builder/WholeRead.h"
#include "shared/CodeBlock.h"
#include "shared/CodeText.h"
#include "shared/SizeLimits.h"

namespace brisvane {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const fs::path kFixtures = BUILDER_FIXTURES_DIR;
// What the fixture folders have always been built into, byte for byte.
const fs::path kExpected = BUILDER_EXPECTED_DIR;

// A PCSX-Reloaded file of one cheat, switched on.
constexpr char kOneCheat[] = "[*Lives]\n80010000 0009\n";

// Passed by const reference, since the destructor removes the folder: a copy going out of scope
// would delete the files under the test still using them.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("codelist-build-test-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal, such as of a file still open on Windows,
    // from throwing out of the destructor, which would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Binary mode, so the line ends the tests spell out reach the disk unchanged on Windows too. An
// existing file is replaced, and the temporary stream closes at the end of the statement, so the
// bytes can be read back as soon as this returns.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file gives an empty string, the same as an empty one, so a test that needs the
// difference asks fs::exists as well.
std::string ReadFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

// in/good.cht, which gives the game "good".
fs::path FolderOfOneCheatFile(const TempFolder& temp) {
  const fs::path folder = temp.Path() / "in";
  fs::create_directories(folder);
  WriteFile(folder / "good.cht", kOneCheat);
  return folder;
}

// in/top.cht and in/more/deep.cht.
fs::path FolderWithASubfolder(const TempFolder& temp) {
  const fs::path in = temp.Path() / "in";
  fs::create_directories(in / "more");
  WriteFile(in / "top.cht", kOneCheat);
  WriteFile(in / "more" / "deep.cht", kOneCheat);
  return in;
}

struct BuildRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the command in this process, with string streams in place of the console. The arguments
// begin with the first folder or option, without a program name.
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

// Loads game number item, counted from zero in index order, and derives title, captions and checks
// from the loaded document, not from the index. A failed load is reported with EXPECT, because
// ASSERT works only in a function returning void.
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
    EXPECT_EQ(GameTitle(index, k), expected[k].title);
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

// Every form a file comes in (each kind, Xploder codes, byte order marks, UTF-16, Latin-1, CR line
// ends, control characters, keys in capitals, fields to fill in, a file in the game shape) gives
// the bytes the database has always held, however the build goes about it.
TEST(CodeListBuild, WritesTheBytesItAlwaysWroteForFilesOfEveryForm) {
  TempFolder temp;
  const fs::path database = temp.Path() / "CODELIST.TXT";
  Lines arguments;
  for (const char* folder : {"libretro", "pcsxr", "lists", "forms", "shapes"}) {
    arguments.push_back((kFixtures / folder).string());
  }
  arguments.insert(arguments.end(), {"-o", database.string()});
  const BuildRun run = Build(arguments);
  ASSERT_EQ(run.status, kBuildDone) << run.err;
  EXPECT_NE(run.out.find(": 16 files, 16 games, 37 cheats\n"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(database), ReadFile(kExpected / "CODELIST.TXT"));
}

TEST(CodeListBuild, SaysWhatItTranslatedKeptAsTextAndLeftToFillIn) {
  TempFolder temp;
  const fs::path database = temp.Path() / "CODELIST.TXT";
  const BuildRun run = Build({(kFixtures / "forms").string(), "-o", database.string()});
  ASSERT_EQ(run.status, kBuildDone) << run.err;
  EXPECT_NE(run.out.find(": 4 files, 4 games, 14 cheats\n"
                         "translated 3 cheats from Xploder codes\n"
                         "kept 3 cheats with lines as text, never sent:\n"
                         "  1 cheat: Xploder key 5 is not supported\n"
                         "  1 cheat: Xploder type 4 has no GameShark equal\n"
                         "  1 cheat: not a whole code\n"
                         "3 cheats hold values to fill in when ticked\n"
                         "passed over 1 cheat beyond their file's \"cheats = N\", as RetroArch does\n"),
            std::string::npos)
      << run.out;

  std::string longCheat = "[*Long]\n";
  for (int k = 0; k < 130; ++k) longCheat += FormatCodeLine(0x80010000u + 2 * k, k) + "\n";
  const fs::path in = temp.Path() / "long";
  fs::create_directories(in);
  WriteFile(in / "long.cht", longCheat);
  const BuildRun longRun = Build({in.string(), "-o", (temp.Path() / "LONG.TXT").string()});
  EXPECT_NE(longRun.out.find("1 cheat longer than the 127 code lines a code list holds, never sent\n"),
            std::string::npos)
      << longRun.out;
  EXPECT_EQ(longRun.out.find("translated"), std::string::npos) << "nothing said of what is not there";
}

TEST(CodeListBuild, PassesOverWhatIsNoCheatFileAndSaysWhy) {
  TempFolder temp;
  const fs::path folder = FolderOfOneCheatFile(temp);
  WriteFile(folder / "picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR80010000 0009\n", 29));
  WriteFile(folder / "huge.cht", kOneCheat);
  fs::resize_file(folder / "huge.cht", kCodeFileByteLimit + 1);
  WriteFile(folder / "limit.cht", kOneCheat);
  fs::resize_file(folder / "limit.cht", kCodeFileByteLimit);

  const BuildRun run = Build({folder.string(), "-o", (temp.Path() / "out.txt").string()});
  ASSERT_EQ(run.status, kBuildDone) << run.err;
  EXPECT_NE(run.out.find(": 2 files, 2 games, "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("huge.cht: over the size limit\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("picture.png: not a cheat file\n"), std::string::npos) << run.out;
  // A file of exactly the limit is read, the NUL bytes that pad it out as Vantrel reads them.
  EXPECT_EQ(run.out.find("limit.cht"), std::string::npos) << run.out;
}

// Some tools pad a file with NUL bytes: the file gives the game Vantrel shows when it opens it.
// NUL bytes inside the text are a UTF-16 file without its mark, which has no 8-bit lines.
TEST(CodeListBuild, ReadsAFilePaddedWithNulBytesAsVantrelReadsIt) {
  const std::string padding(300, '\0');
  struct Row {
    const char* name;
    std::string bytes;
    bool read;
  } const rows[] = {
      {"pcsxr.cht", kOneCheat + padding, true},
      {"libretro.cht",
       "cheats = 1\n\ncheat0_desc = \"Lives\"\ncheat0_code = \"80010000 0009\"\ncheat0_enable = true\n" + padding,
       true},
      {"crlf.cht", "[*Lives]\r\n80010000 0009\r\n" + padding, true},
      {"wide.cht", std::string("[\0*\0L\0]\0\n\0" "8\0" "0\0" "0\0" "1\0\n\0", 20) + padding, false},
  };
  TempFolder temp;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(temp.Path() / row.name, row.bytes);
    const CodeList list = ReadCodeList({temp.Path() / row.name});
    ASSERT_EQ(list.games.size(), row.read ? 1u : 0u);
    if (row.read) {
      TextLines expected = CodeDocumentOf(row.name, row.bytes);
      expected.emplace_back();  // the blank line after each game
      EXPECT_EQ(SplitLines(CodeListText(list)), expected);
    }
  }
}

TEST(CodeListBuild, ReadsUtf16FilesByTheirMark) {
  TempFolder temp;
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("[*Lives]\r\n80010000 0009\r\n")) utf16 += std::string{c, '\0'};
  WriteFile(temp.Path() / "wide.cht", utf16);
  const CodeList list = ReadCodeList({temp.Path() / "wide.cht"});
  ASSERT_EQ(list.games.size(), 1u);
  EXPECT_EQ(CodeListText(list), "\"wide\"\r\n\"Lives\"\r\n80010000 0009\r\n.END\r\n\r\n");
}

TEST(CodeListBuild, NeverReplacesAnOutputUnlessForcedAndRefusesWhatItCannotDo) {
  TempFolder temp;
  const fs::path folder = FolderOfOneCheatFile(temp);
  const fs::path existing = temp.Path() / "existing.txt";
  const fs::path inside = folder / "CODELIST.TXT";
  const std::string kept = "\"Kept\"\r\n\"Lives\"\r\n80010000 0001\r\n.END\r\n";
  const std::string built = "\"good\"\r\n\"Lives\"\r\n80010000 0009\r\n.END\r\n\r\n";
  // The only file here is a note one folder down, so the listing finds something to read and the
  // run fails for want of a game.
  const fs::path empty = temp.Path() / "empty";
  fs::create_directories(empty / "sub");
  WriteFile(empty / "sub" / "notes.txt", "Nothing here is a code.\n");
  const fs::path backup = temp.Path() / "existing.txt.bak";
  // existingAfter and backedUp describe the disk after the run. Only the last row, forced and with
  // a game to write, may change existing.txt, and it must keep the old text as the backup.
  struct Row {
    const char* what;
    Lines arguments;
    int status;
    std::string existingAfter;
    bool backedUp;
  } rows[] = {
      {"nothing asked", {}, kBuildUsage, kept, false},
      {"no output", {folder.string()}, kBuildUsage, kept, false},
      {"no folder", {"-o", existing.string()}, kBuildUsage, kept, false},
      {"an unknown option", {"--fast", folder.string(), "-o", existing.string()}, kBuildUsage, kept, false},
      {"a folder that is not there", {(temp.Path() / "missing").string(), "-o", (temp.Path() / "new.txt").string()},
       kBuildFailed, kept, false},
      {"an existing output", {folder.string(), "-o", existing.string()}, kBuildFailed, kept, false},
      {"no game in the folders, forced", {empty.string(), "-o", existing.string(), "--force"}, kBuildFailed, kept,
       false},
      {"no game, a new output", {empty.string(), "-o", (temp.Path() / "new.txt").string()}, kBuildFailed, kept,
       false},
      {"an existing output, forced", {folder.string(), "-o", existing.string(), "--force"}, kBuildDone, built, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Put back for each row, so that none depends on what the one before left; removing a backup
    // that is not there is no error.
    WriteFile(existing, kept);
    fs::remove(backup);
    const BuildRun run = Build(row.arguments);
    EXPECT_EQ(run.status, row.status) << run.out << run.err;
    EXPECT_EQ(ReadFile(existing), row.existingAfter);
    EXPECT_FALSE(fs::exists(temp.Path() / "new.txt"));
    EXPECT_EQ(row.status == kBuildDone, run.err.empty()) << run.err;
    EXPECT_EQ(fs::exists(backup), row.backedUp);
    if (row.backedUp) {
      EXPECT_EQ(ReadFile(backup), kept);
    }
  }

  // An output inside a folder it reads is never read back as one of its cheat files, nor is the
  // backup of the one it replaced.
  for (int round = 0; round < 3; ++round) {
    // Three rounds are needed: the first creates the output, the second reads a folder that holds
    // it and makes the backup, and the third reads the folder with both there. A count above 1
    // would mean that one of them was taken for a cheat file.
    const BuildRun run = Build({folder.string(), "-o", inside.string(), "--force"});
    ASSERT_EQ(run.status, kBuildDone) << run.err;
    EXPECT_NE(run.out.find(": 1 files, 1 games, 1 cheats\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(inside), built);
  }
  EXPECT_EQ(ReadFile(folder / "CODELIST.TXT.bak"), built);
}

// The database replaced is kept or not replaced at all: with a folder in the way of its backup,
// the old one stays whole and the build fails.
TEST(CodeListBuild, AForcedBuildThatCannotKeepTheBackupLeavesTheDatabase) {
  TempFolder temp;
  const fs::path folder = FolderOfOneCheatFile(temp);
  const fs::path output = temp.Path() / "CODELIST.TXT";
  const std::string kept = "\"Kept\"\r\n\"Lives\"\r\n80010000 0001\r\n.END\r\n";
  WriteFile(output, kept);
  fs::create_directory(temp.Path() / "CODELIST.TXT.bak");
  WriteFile(temp.Path() / "CODELIST.TXT.bak" / "notes.txt", "mine");
  const BuildRun run = Build({folder.string(), "-o", output.string(), "--force"});
  EXPECT_EQ(run.status, kBuildFailed) << run.out;
  EXPECT_NE(run.err.find("cannot write " + output.string()), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(output), kept);
  EXPECT_EQ(ReadFile(temp.Path() / "CODELIST.TXT.bak" / "notes.txt"), "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 3)
      << "nothing left beside the output";
}

// The system's file tree, every call passed on to it and kept on the calling thread (no tree
// for another thread): the tests' trees change what they name of it.
class SystemTreeOnOneThread : public FileTree {
 public:
  bool ListFolder(const fs::path& folder, FolderListing& listing) override {
    return SystemFileTree().ListFolder(folder, listing);
  }
  ReadOutcome ReadFile(const fs::path& file, std::size_t limit, std::string_view& bytes) override {
    return SystemFileTree().ReadFile(file, limit, bytes);
  }
  WriteOutcome WriteNewFile(const fs::path& file, std::string_view text) override {
    return SystemFileTree().WriteNewFile(file, text);
  }
  bool Identify(const fs::path& file, FileId& id) override { return SystemFileTree().Identify(file, id); }
};

// A collection large enough to be read in parts on threads of their own gives the database that
// reading it on one thread gives: the same text, games in the same order (titles alike across
// parts), the same files passed over in the same order, the same tallies.
TEST(CodeListBuild, ACollectionReadInPartsGivesWhatOneThreadGives) {
  TempFolder temp;
  for (int k = 0; k < 1200; ++k) {
    const fs::path folder = temp.Path() / ("set" + std::to_string(k % 3));
    fs::create_directories(folder);
    const std::string title = "Game " + std::to_string(k % 400);
    const std::string pair = "8001" + std::to_string(1000 + k) + " 00" + std::to_string(10 + k % 90);
    switch (k % 5) {
      case 0: WriteFile(folder / (title + ".cht"), "cheats = 1\n\ncheat0_desc = \"Lives\"\ncheat0_code = \"" + pair +
                                                       "\"\ncheat0_enable = true\n"); break;
      case 1: WriteFile(folder / (title + ".cht"), "[Lives]\n" + pair + "\n[Held ?]\nD0010000 ????\n"); break;
      case 2: WriteFile(folder / (title + ".txt"), "Lives\n" + pair + "\n"); break;
      case 3: WriteFile(folder / (title + " notes.txt"), "no codes here\n"); break;
      default: WriteFile(folder / (title + ".cht"), "[Typo]\n800100001 0009\n[Lives]\n" + pair + "\n"); break;
    }
  }
  const FileListing listing = ListFiles({temp.Path()}, {});
  ASSERT_EQ(listing.files.size(), 1200u);
  SystemTreeOnOneThread oneThread;
  const CodeList one = ReadCodeList(listing.files, oneThread);
  const CodeList parts = ReadCodeList(listing.files);
  EXPECT_EQ(parts.text, one.text);
  ASSERT_EQ(parts.games.size(), one.games.size());
  for (std::size_t k = 0; k < one.games.size(); ++k) {
    EXPECT_EQ(parts.games[k].at, one.games[k].at) << k;
    EXPECT_EQ(parts.games[k].bytes, one.games[k].bytes) << k;
  }
  ASSERT_EQ(parts.passedOver.size(), one.passedOver.size());
  for (std::size_t k = 0; k < one.passedOver.size(); ++k) {
    EXPECT_EQ(parts.passedOver[k].path, one.passedOver[k].path) << k;
  }
  EXPECT_EQ(parts.files, one.files);
  EXPECT_EQ(parts.cheats, one.cheats);
  EXPECT_EQ(parts.tally.keptAsText, one.tally.keptAsText);
  EXPECT_EQ(parts.tally.keptBecause, one.tally.keptBecause);
  EXPECT_EQ(parts.tally.valuesToFill, one.tally.valuesToFill);
  EXPECT_GT(one.tally.keptAsText, 0u);
  EXPECT_GT(one.tally.valuesToFill, 0u);
}

// The system's file tree with failures where a test asks for them: run as root, the system itself
// reads every folder and file whatever its permissions.
class FailingTree final : public SystemTreeOnOneThread {
 public:
  std::set<fs::path> unlistable;
  std::set<fs::path> unreadable;
  std::set<fs::path> unreadableLinks;  // entries the system would not say where they lead

  bool ListFolder(const fs::path& folder, FolderListing& listing) override {
    if (unlistable.count(folder) != 0 || !SystemFileTree().ListFolder(folder, listing)) return false;
    for (FolderEntry& entry : listing.entries) {
      if (unreadableLinks.count(entry.path) == 0) continue;
      entry.kind = EntryKind::kOther;
      entry.link = LinkFault::kUnreadable;
    }
    return true;
  }
  ReadOutcome ReadFile(const fs::path& file, std::size_t limit, std::string_view& bytes) override {
    if (unreadable.count(file) != 0) return ReadOutcome::kUnreadable;
    return SystemFileTree().ReadFile(file, limit, bytes);
  }
};

TEST(CodeListBuild, NamesWhatItCouldNotReadAndLeavesTheDatabaseAlone) {
  TempFolder temp;
  const fs::path in = FolderWithASubfolder(temp);
  const fs::path output = temp.Path() / "CODELIST.TXT";
  const std::string kept = "\"Kept\"\r\n\"Lives\"\r\n80010000 0001\r\n.END\r\n";
  struct Row {
    const char* what;
    std::set<fs::path> unlistable;
    std::set<fs::path> unreadable;
    std::set<fs::path> unreadableLinks;
  } rows[] = {
      {"the folder given", {in}, {}, {}},
      {"a subfolder", {in / "more"}, {}, {}},
      {"a file", {}, {in / "more" / "deep.cht"}, {}},
      {"a subfolder and a file", {in / "more"}, {in / "top.cht"}, {}},
      {"a link", {}, {}, {in / "more" / "deep.cht"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFile(output, kept);
    FailingTree tree;
    tree.unlistable = row.unlistable;
    tree.unreadable = row.unreadable;
    tree.unreadableLinks = row.unreadableLinks;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCodeListBuild({in.string(), "-o", output.string(), "--force"}, out, err, tree), kBuildFailed);
    for (const std::set<fs::path>* failed : {&row.unlistable, &row.unreadable, &row.unreadableLinks}) {
      for (const fs::path& path : *failed) {
        EXPECT_NE(err.str().find("cannot read " + path.string() + "\n"), std::string::npos) << err.str();
      }
    }
    EXPECT_EQ(ReadFile(output), kept);
    EXPECT_FALSE(fs::exists(temp.Path() / "CODELIST.TXT.bak"));
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 2)
        << "nothing left beside the output";
  }
}

// The system's files, each read through the program's own whole read, but the read of one file
// fails after its first bytes, as a disk or network share gives out part way.
class PartReadTree final : public SystemTreeOnOneThread {
 public:
  fs::path failing;
  std::size_t bytesBeforeFailure = 0;

  ReadOutcome ReadFile(const fs::path& file, std::size_t limit, std::string_view& bytes) override {
    const ReadOutcome whole = SystemFileTree().ReadFile(file, limit, bytes);
    if (whole != ReadOutcome::kRead) return whole;
    const std::string text(bytes);
    const std::size_t end = file == failing ? bytesBeforeFailure : text.size();
    std::size_t at = 0;
    return read_.Read(limit, bytes, [&](char* buffer, std::size_t room) -> std::ptrdiff_t {
      if (at == end) return file == failing ? -1 : 0;
      const std::size_t count = std::min(room, end - at);
      std::memcpy(buffer, text.data() + at, count);
      at += count;
      return std::ptrdiff_t(count);
    });
  }

 private:
  WholeRead read_;
};

// What was read before the failure is a whole cheat file of its own: taken, it would pass for the
// file with its second cheat lost.
TEST(CodeListBuild, AReadThatFailsPartWayMakesTheFileUnreadable) {
  TempFolder temp;
  const fs::path folder = FolderOfOneCheatFile(temp);
  const std::string first = "[*Lives]\n80010000 0009\n";
  WriteFile(folder / "two.cht", first + "[*Time]\n80010004 03E7\n");
  const fs::path output = temp.Path() / "CODELIST.TXT";
  PartReadTree tree;
  tree.failing = folder / "two.cht";
  tree.bytesBeforeFailure = first.size();
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCodeListBuild({folder.string(), "-o", output.string()}, out, err, tree), kBuildFailed);
  EXPECT_NE(err.str().find("cannot read " + tree.failing.string() + "\n"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(output));
}

TEST(CodeListBuild, ListsAFolderMetTwiceOnce) {
  TempFolder temp;
  const fs::path in = FolderWithASubfolder(temp);
  const struct Row {
    const char* what;
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
  } rows[] = {
      {"once", {in}, {in / "more" / "deep.cht", in / "top.cht"}},
      {"twice", {in, in}, {in / "more" / "deep.cht", in / "top.cht"}},
      {"by another path", {in, temp.Path() / "in" / "more" / ".."}, {in / "more" / "deep.cht", in / "top.cht"}},
      {"inside one given", {in, in / "more"}, {in / "more" / "deep.cht", in / "top.cht"}},
      {"inside one given later", {in / "more", in}, {in / "more" / "deep.cht", in / "top.cht"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const FileListing listing = ListFiles(row.folders, {});
    EXPECT_TRUE(listing.unreadable.empty());
    EXPECT_EQ(listing.files, row.files);
  }
}

#ifndef _WIN32
// A link counts as what it leads to: a linked folder is read once, however many paths lead to it,
// and a link that leads nowhere or round in a circle is named.
TEST(CodeListBuild, FollowsLinksOnceAndNamesThoseItCouldNotFollow) {
  TempFolder temp;
  const fs::path in = FolderWithASubfolder(temp);
  const fs::path other = temp.Path() / "other";
  fs::create_directories(other);
  WriteFile(other / "linked.cht", kOneCheat);
  fs::create_directory_symlink(other, in / "more" / "elsewhere");
  fs::create_directory_symlink(in, in / "more" / "up");      // a circle the folders' numbers end
  fs::create_directory_symlink(other, in / "again");         // the same folder by a second link
  fs::create_symlink(other / "linked.cht", in / "file.cht");
  fs::create_symlink(temp.Path() / "gone.cht", in / "nowhere.cht");
  fs::create_symlink(in / "circle.cht", in / "circle.cht");
  const fs::path output = temp.Path() / "CODELIST.TXT";

  const BuildRun run = Build({in.string(), "-o", output.string()});
  ASSERT_EQ(run.status, kBuildDone) << run.err;
  EXPECT_NE(run.out.find(": 4 files, 4 games, 4 cheats\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("passed over 2 links it could not follow\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  " + (in / "nowhere.cht").string() + ": a link to nothing\n"), std::string::npos);
  EXPECT_NE(run.out.find("  " + (in / "circle.cht").string() + ": a link that leads round in a circle\n"),
            std::string::npos);
  const GameIndex index = BuildGameIndexFromFile(output.string());
  std::multiset<std::string> titles;
  for (std::size_t k = 0; k < GameCount(index); ++k) titles.emplace(GameTitle(index, k));
  EXPECT_EQ(titles, (std::multiset<std::string>{"deep", "file", "linked", "top"}));
}
#endif

TEST(CodeListBuild, NeverWritesThroughAFileOrLinkThatStoodInTheWay) {
  TempFolder temp;
  const fs::path folder = FolderOfOneCheatFile(temp);
  // The links lead here, so a write through one of them would show as a change of this text.
  const fs::path target = temp.Path() / "target.txt";
  WriteFile(target, "the target");
  const fs::path output = temp.Path() / "out.txt";
  const struct Row {
    const char* what;
    fs::path path;
    bool link;
  } rows[] = {
      {"the backup's name, a file", temp.Path() / "out.txt.bak", false},
      {"the old temporary name, a file", temp.Path() / "out.txt.part", false},
#ifndef _WIN32
      {"the backup's name, a link", temp.Path() / "out.txt.bak", true},
      {"the old temporary name, a link", temp.Path() / "out.txt.part", true},
#endif
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WriteFile(output, "old");
    if (row.link) {
      fs::create_symlink(target, row.path);
    } else {
      WriteFile(row.path, "in the way");
    }
    const BuildRun run = Build({folder.string(), "-o", output.string(), "--force"});
    EXPECT_EQ(run.status, kBuildDone) << run.err;
    EXPECT_EQ(ReadFile(target), "the target");
    EXPECT_EQ(ReadFile(output), "\"good\"\r\n\"Lives\"\r\n80010000 0009\r\n.END\r\n\r\n");
    // Only the .part name must keep what stood there; the backup's name is where the old output
    // goes. Reading a link gives the text of its target.
    if (row.path.extension() == ".part") {
      EXPECT_EQ(ReadFile(row.path), row.link ? "the target" : "in the way");
    }
    // Removes a link itself, not the file it points to. The removal after it clears the backup
    // left by a .part row; after a .bak row it finds nothing, which is no error.
    fs::remove(row.path);
    fs::remove(temp.Path() / "out.txt.bak");
  }
  for (const fs::path& existing : {target, output}) {
    EXPECT_EQ(SystemFileTree().WriteNewFile(existing, "new"), WriteOutcome::kExists) << existing;
  }
  EXPECT_EQ(ReadFile(target), "the target");
}

TEST(CodeListBuild, SaysWhenTheSectionsBesideItAreFromAnotherDatabase) {
  TempFolder temp;
  const fs::path folder = FolderOfOneCheatFile(temp);
  const fs::path withSections = temp.Path() / "vantrel";
  fs::create_directories(withSections);
  WriteFile(withSections / "CODELIST.INF", "#Older#\r\n80010000 0001\r\n");
  const fs::path withoutSections = temp.Path() / "bare";
  fs::create_directories(withoutSections);
  const struct Row {
    fs::path output;
    bool noted;
  } rows[] = {
      {withSections / "CODELIST.TXT", true},
      {withoutSections / "CODELIST.TXT", false},
      {withSections / "other.txt", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output.string());
    const BuildRun run = Build({folder.string(), "-o", row.output.string()});
    ASSERT_EQ(run.status, kBuildDone) << run.err;
    EXPECT_EQ(run.out.find("note: " + (withSections / "CODELIST.INF").string() +
                           " was not built with it: the sections Vantrel lists from it are not from this "
                           "database\n") != std::string::npos,
              row.noted)
        << run.out;
  }
}

#ifndef _WIN32
TEST(CodeListBuild, TakesEveryCharacterOfALinuxFileNameIntoTheTitle) {
  TempFolder temp;
  const fs::path folder = temp.Path() / "in";
  fs::create_directories(folder);
  const struct Row {
    const char* fileName;
    const char* title;
  } rows[] = {
      {"Back\\slash.txt", "Back\\slash"},
      {"Final Fantasy VII: Disc 1.cht", "Final Fantasy VII: Disc 1"},
      {"Two.Dots.cht", "Two.Dots"},
  };
  std::vector<fs::path> files;
  for (const Row& row : rows) {
    files.push_back(folder / row.fileName);
    WriteFile(files.back(), kOneCheat);
  }
  const CodeList list = ReadCodeList(files);
  ASSERT_EQ(list.games.size(), std::size(rows));
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    EXPECT_EQ(GameTitle(list, k), rows[k].title) << rows[k].fileName;
  }
}

// Titles alike in their first eight bytes are ordered by the rest, a title that another begins
// with comes first, a byte beyond ASCII after every ASCII one, and letter case counts for nothing
// wherever it stands (a Linux file name holds any byte as it is).
TEST(CodeListBuild, SortsTitlesByEveryByteLetterCaseAside) {
  TempFolder temp;
  const fs::path folder = temp.Path() / "in";
  fs::create_directories(folder);
  const char* const found[] = {"Racing Legends 2", "racing legends", "Racing", "RACING LEGENDS 10", "Rac",
                               "Racing Legends 2b", "Caf\xE9", "Cafe"};
  const Lines sorted = {"Cafe", "Caf\xE9", "Rac", "Racing", "racing legends", "RACING LEGENDS 10",
                        "Racing Legends 2", "Racing Legends 2b"};
  std::vector<fs::path> files;
  for (const char* title : found) {
    files.push_back(folder / (std::string(title) + ".txt"));
    WriteFile(files.back(), kOneCheat);
  }
  const CodeList list = ReadCodeList(files);
  Lines titles;
  for (std::size_t k = 0; k < list.games.size(); ++k) titles.emplace_back(GameTitle(list, k));
  EXPECT_EQ(titles, sorted);
}

// Listed as a file, gone a pipe, a device or a folder by the time it is read: never waited on.
TEST(CodeListBuild, ReadsOnlyWhatIsStillARegularFile) {
  TempFolder temp;
  const fs::path pipe = temp.Path() / "pipe.cht";
  // Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
  // here: a plain open would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  WriteFile(temp.Path() / "file.cht", kOneCheat);
  const struct Row {
    fs::path path;
    ReadOutcome outcome;
  } rows[] = {
      {temp.Path() / "file.cht", ReadOutcome::kRead},
      {pipe, ReadOutcome::kUnreadable},
      {"/dev/null", ReadOutcome::kUnreadable},
      {temp.Path(), ReadOutcome::kUnreadable},
      {temp.Path() / "missing.cht", ReadOutcome::kUnreadable},
  };
  for (const Row& row : rows) {
    std::string_view bytes;
    EXPECT_EQ(SystemFileTree().ReadFile(row.path, kCodeFileByteLimit, bytes), row.outcome) << row.path;
  }
  // Opening with O_NONBLOCK avoids the wait on a pipe, but the flag would stay on the descriptor;
  // it must be gone from the one handed back, which the caller closes.
  const int fd = OpenRegularFileForReading((temp.Path() / "file.cht").c_str());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads of the file block as usual";
  close(fd);
  const CodeList list = ReadCodeList({pipe});
  ASSERT_EQ(list.passedOver.size(), 1u);
  EXPECT_EQ(list.passedOver[0].reason, PassedOverReason::kUnreadable);
}

// No descriptor left, so no folder can be opened: a failure of the system itself, which no
// permission bit gives a test run as root.
class NoFreeDescriptor {
 public:
  // open gives the lowest free number, and the limit is one above the highest number allowed. With
  // 0 to 2 in use the probe gets 3, and a limit of 3 leaves no number for the next open.
  // Descriptors already open keep working.
  NoFreeDescriptor() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowestFree = open("/dev/null", O_RDONLY);
    close(lowestFree);
    rlimit limit = saved_;
    // Only the soft limit is lowered; the hard one stays, so the destructor can raise the soft
    // limit again without privileges.
    limit.rlim_cur = rlim_t(lowestFree);
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~NoFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(CodeListBuild, AFolderThatCannotBeOpenedFailsTheListing) {
  TempFolder temp;
  fs::create_directories(temp.Path() / "in" / "more");
  WriteFile(temp.Path() / "in" / "top.cht", kOneCheat);
  FileListing listing;
  {
    // Lasts for this block only, so that the checks and the removal of the folder have descriptors
    // again.
    const NoFreeDescriptor limit;
    listing = ListFiles({temp.Path() / "in"}, {temp.Path() / "out.txt"});
  }
  // Only the folder given is named: its subfolder was never seen, as the parent could not be
  // opened.
  EXPECT_EQ(listing.unreadable, (std::vector<fs::path>{temp.Path() / "in"}))
      << listing.files.size() << " files listed";
}
#endif

}  // namespace
}  // namespace brisvane
