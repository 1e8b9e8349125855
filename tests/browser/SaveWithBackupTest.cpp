// The backup chain of "Save", on a file system of the test's own making.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SaveWithBackup.h"

namespace {

using brisvane::SaveOutcome;

class FakeFiles : public brisvane::SaveFiles {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  bool renameFails = false;
  bool writeFails = false;
  std::vector<std::string> calls;

  bool NameTaken(const std::string& name) override { return files.count(name) || folders.count(name); }
  bool FileExists(const std::string& name) override { return files.count(name) > 0; }
  bool Rename(const std::string& from, const std::string& to) override {
    calls.push_back("rename " + from + " " + to);
    if (renameFails || NameTaken(to)) return false;
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  bool Write(const std::string& name, std::string_view text) override {
    calls.push_back("write " + name);
    if (writeFails) return false;
    files[name] = std::string(text);
    return true;
  }
};

TEST(BackupName, AppendsBakUntilTheNameIsFree) {
  struct Row {
    std::set<std::string> taken;
    const char* expected;
  } rows[] = {
      {{}, "N"},
      {{"N"}, "N.bak"},
      {{"N", "N.bak"}, "N.bak.bak"},
      {{"N", "N.bak.bak"}, "N.bak"},
      {{"N", "N.bak", "N.bak.bak", "N.bak.bak.bak"}, "N.bak.bak.bak.bak"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(brisvane::BackupName("N", [&](const std::string& name) { return row.taken.count(name) > 0; }),
              row.expected);
  }
}

TEST(BackupName, StopsGrowingWhereNoFileSystemFollows) {
  const std::string backup = brisvane::BackupName("N", [](const std::string&) { return true; });
  EXPECT_LE(backup.size(), brisvane::kLongestBackupName);
  EXPECT_GT(backup.size(), brisvane::kLongestBackupName - 4);
}

TEST(SaveWithBackup, MovesTheOldFileAsideThenWrites) {
  FakeFiles fs;
  fs.files = {{"N", "old"}, {"N.bak", "older"}};
  EXPECT_EQ(brisvane::SaveWithBackup("N", "new\r\n", fs), SaveOutcome::Written);
  EXPECT_EQ(fs.files, (std::map<std::string, std::string>{{"N", "new\r\n"}, {"N.bak", "older"}, {"N.bak.bak", "old"}}));
  EXPECT_EQ(fs.calls, (std::vector<std::string>{"rename N N.bak.bak", "write N"}));
}

TEST(SaveWithBackup, AFolderNameIsNoBackupName) {
  FakeFiles fs;
  fs.files = {{"N", "old"}};
  fs.folders = {"N.bak"};
  EXPECT_EQ(brisvane::SaveWithBackup("N", "new", fs), SaveOutcome::Written);
  EXPECT_EQ(fs.files["N.bak.bak"], "old");
}

TEST(SaveWithBackup, WithoutABackupThePlayersFileIsNotOverwritten) {
  FakeFiles fs;
  fs.files = {{"N", "old"}};
  fs.renameFails = true;
  EXPECT_EQ(brisvane::SaveWithBackup("N", "new", fs), SaveOutcome::BackupFailed);
  EXPECT_EQ(fs.files, (std::map<std::string, std::string>{{"N", "old"}}));
  EXPECT_EQ(fs.calls, (std::vector<std::string>{"rename N N.bak"}));
}

TEST(SaveWithBackup, AFailedWriteKeepsTheBackup) {
  FakeFiles fs;
  fs.files = {{"N", "old"}};
  fs.writeFails = true;
  EXPECT_EQ(brisvane::SaveWithBackup("N", "new", fs), SaveOutcome::WriteFailed);
  EXPECT_EQ(fs.files, (std::map<std::string, std::string>{{"N.bak", "old"}}));
}

TEST(SaveWithBackup, ANewNameIsWrittenWithoutRenaming) {
  FakeFiles fs;
  EXPECT_EQ(brisvane::SaveWithBackup("N", "new", fs), SaveOutcome::Written);
  EXPECT_EQ(fs.calls, (std::vector<std::string>{"write N"}));
}

TEST(JoinWithCrLf, EndsEveryLineWithCrLf) {
  struct Row {
    std::vector<std::string> lines;
    const char* text;
  } rows[] = {{{}, ""}, {{""}, "\r\n"}, {{"a", "", "b"}, "a\r\n\r\nb\r\n"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(brisvane::JoinWithCrLf(row.lines), row.text);
  }
}

}  // namespace
