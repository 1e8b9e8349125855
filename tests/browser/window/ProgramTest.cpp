// Vantrel.exe itself, started beside a fixture database and worked from outside through its
// real controls, as the player and the demonstration do.
#include <gtest/gtest.h>

#include "SettingsStore.h"
#include "VantrelRemote.h"
#include "VantrelTestSupport.h"
#include "Win32.h"

namespace vantrel_testing {
namespace {

using Lines = std::vector<std::string>;
namespace remote = vantrel_remote;

class VantrelProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixtureDatabase(folder);
    ASSERT_TRUE(CopyFileA((ThisProgramFolder() + "Vantrel.exe").c_str(), folder.File("Vantrel.exe").c_str(), FALSE));
    DeleteSettingsKey();
  }
  void TearDown() override {
    remote::Release(vantrel);
    DeleteSettingsKey();
  }

  void Start(const Lines& arguments = {}) {
    remote::Release(vantrel);
    ASSERT_TRUE(remote::Start(folder.File("Vantrel.exe"), arguments, vantrel));
  }
  Lines Memo() const { return remote::LinesOf(remote::TextOf(remote::Control(vantrel, "Memo"))); }
  bool MemoBecomes(const Lines& lines) const {
    return remote::WaitUntil([&] { return Memo() == lines; });
  }
  DWORD ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(vantrel.process.hProcess, &code);
    return code;
  }

  TempFolder folder;
  remote::Remote vantrel;
};

TEST_F(VantrelProgram, OpensTheCommandLineFilesInOrderAndEndsOnQuit) {
  WriteFile(folder.File("game.txt"), "\"File Game\"\r\n\"First\"\r\n80040000 0001\r\n");
  WriteFile(folder.File("plain.txt"), "80050000 0005\r\n; plain\r\n");
  WriteFile(folder.File("Moss Knight.cht"),
            "cheats = 2\n\ncheat0_desc = \"Health\"\ncheat0_code = \"80030000+00FF\"\ncheat0_enable = true\n\n"
            "cheat1_desc = \"Gold\"\ncheat1_code = \"80030004 270F\"\ncheat1_enable = false\n");
  WriteFile(folder.File("SLUS-00001.txt"), "[Max Money]\r\n80023456 FFFF\r\n[*Infinite HP]\r\n80012345 0064\r\n");
  struct Row {
    const char* name;
    Lines files;
    std::size_t boxes;
    Lines memo;
  } rows[] = {
      {"plain file last", {"game.txt", "plain.txt"}, 0, {"80050000 0005", "; plain"}},
      {"game file last", {"plain.txt", "game.txt"}, 1, {"\"File Game\"", "\"First\"", "80040000 0001", ".end"}},
      {"a name with blanks", {"plain.txt", "game copy.txt"}, 1,
       {"\"File Game\"", "\"First\"", "80040000 0001", ".end"}},
      {"a libretro cheat file", {"Moss Knight.cht"}, 2, {"\"Moss Knight\"", "\"Health\"", "80030000 00FF", ".end"}},
      {"a PCSX-Reloaded cheat file, known by its content", {"SLUS-00001.txt"}, 2,
       {"\"SLUS-00001\"", "\"Infinite HP\"", "80012345 0064", ".END"}},
  };
  CopyFileA(folder.File("game.txt").c_str(), folder.File("game copy.txt").c_str(), FALSE);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Lines arguments;
    for (const std::string& file : row.files) arguments.push_back(folder.File(file));
    Start(arguments);
    char caption[64] = {};
    GetWindowTextA(vantrel.window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Vantrel");
    EXPECT_EQ(remote::ItemsOf(remote::Control(vantrel, "ListBoxCep")), (Lines{"Alpha Game", "Beta Game"}));
    EXPECT_TRUE(MemoBecomes(row.memo)) << remote::TextOf(remote::Control(vantrel, "Memo"));
    EXPECT_EQ(remote::CheckBoxes(vantrel).size(), row.boxes);
    remote::Press(remote::Control(vantrel, "ButtonQuit"));
    EXPECT_TRUE(remote::WaitForExit(vantrel));
    EXPECT_EQ(ExitCode(), 0u);
  }
}

TEST_F(VantrelProgram, PickTickSendReachesThePluginsCodesOnlyLoad) {
  Start();
  remote::ClickSurface(vantrel, 244, 300);
  EXPECT_FALSE(IsWindowVisible(remote::Control(vantrel, "ListBoxCep")));
  EXPECT_TRUE(IsWindowVisible(remote::Control(vantrel, "ListBoxPec")));
  remote::ClickSurface(vantrel, 244, 300);
  EXPECT_TRUE(IsWindowVisible(remote::Control(vantrel, "ListBoxCep")));

  ASSERT_TRUE(remote::Pick(remote::Control(vantrel, "ListBoxCep"), "Alpha Game"));
  const std::vector<HWND> boxes = remote::CheckBoxes(vantrel);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(remote::IsChecked(boxes[0]));
  EXPECT_FALSE(remote::IsChecked(boxes[1]));
  remote::Press(boxes[1]);
  ASSERT_TRUE(MemoBecomes({"\"Alpha Game\"", "\"Lives\"", "80010000 0009", "\"Speed\" .off", "80010004 0064", ".END"}));
  remote::Press(remote::Control(vantrel, "ButtonSend"));
  brisvane::CodeBlock stored{};
  brisvane::LoadCodesOnly(stored);
  EXPECT_EQ(stored, BlockOf({{0x80010000, 9}, {0x80010004, 0x64}}));

  PostMessageA(vantrel.window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(remote::WaitForExit(vantrel)) << "the close box ends the program as Quit does";
  EXPECT_EQ(ExitCode(), 0u);
}

}  // namespace
}  // namespace vantrel_testing
