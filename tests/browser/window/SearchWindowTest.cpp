// The RAM search window, opened from Vantrel's main window in this process and worked through its
// real controls, over "game RAM" that is a buffer of this very process: the plugin's record names
// it as the emulator's, so the real read path (record, process check, memory read) is the one used.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FormDriver.h"
#include "Keystrokes.h"
#include "MainUnit.h"
#include "SearchUnit.h"
#include "ProcessCreation.h"
#include "SettingsStore.h"
#include "VantrelTestSupport.h"
#include "Win32.h"

namespace vantrel_testing {
namespace {

using brisvane::LiveRam;
using brisvane::ProgramStart;
using brisvane::TFormSearch;
using brisvane::TMainForm;
namespace drive = brisvane::testing;
using drive::WindowOf;

constexpr std::uint32_t kLives = 0x1F000;

enum Size { k8, k16, k32 };
enum Op { kEqual, kNotEqual, kLess, kGreater, kLessOrEqual, kGreaterOrEqual, kChanged, kUnchanged,
               kIncreased, kDecreased, kIncreasedBy, kDecreasedBy };

class SearchWindow : public ::testing::Test {
 public:
  void SetUp() override {
    WriteFixtureDatabase(folder);
    DeleteSettingsKey();
    // The rest of the game's memory: 16-bit values 0 to 10 over and over, none of them changing.
    for (std::size_t i = 0; i < ram.size(); i += 2) ram[i] = std::uint8_t((i / 2) % 11);
    SetLives(9);
    main = std::make_unique<TMainForm>(ProgramStart{folder.File("Vantrel.exe"), {}});
  }
  void TearDown() override {
    main.reset();
    DeleteSettingsKey();
  }

  void Publish() { brisvane::SaveLiveRam(Record()); }
  LiveRam Record() const {
    return {GetCurrentProcessId(), std::uint32_t(reinterpret_cast<std::uintptr_t>(ram.data())),
            brisvane::CreationTimeOfThisProcess()};
  }
  void SetLives(std::uint16_t lives) {
    ram[kLives] = std::uint8_t(lives);
    ram[kLives + 1] = std::uint8_t(lives >> 8);
  }

  TFormSearch& OpenSearch() {
    main->SearchRamClick(*main);
    return *main->FormSearch;
  }
  TFormSearch& Search() { return *main->FormSearch; }
  void Choose(Size size, bool isSigned, Op compare, const std::string& value) {
    drive::Choose(WindowOf(Search().ComboBoxSize), size);
    drive::SetChecked(WindowOf(Search().CheckBoxSigned), isSigned);
    drive::Choose(WindowOf(Search().ComboBoxCompare), compare);
    Search().EditValue->SetText(value);
  }
  void SetComparison(Op compare, const std::string& value = "") {
    drive::Choose(WindowOf(Search().ComboBoxCompare), compare);
    Search().EditValue->SetText(value);
  }
  void Press(brisvane::forms::Control* button) { drive::Press(WindowOf(button)); }
  // Nines, then those that decreased: the lives counter alone, now at 8.
  void NarrowToTheLivesCounter() {
    Choose(k16, false, kEqual, "9");
    Press(Search().ButtonNewSearch);
    SetLives(8);
    SetComparison(kDecreased);
    Press(Search().ButtonNext);
  }
  std::string Count() { return Search().LabelCount->Text(); }
  std::string Status() { return Search().LabelStatus->Text(); }
  std::string Cell(int item, int column) { return ListViewText(WindowOf(Search().ListViewResults), item, column); }

  TempFolder folder;
  AnsweringDialogs dialogs;
  std::vector<std::uint8_t> ram = std::vector<std::uint8_t>(brisvane::kMainRamBytes);
  std::unique_ptr<TMainForm> main;
};

TEST_F(SearchWindow, NarrowsToTheLivesCounterAndAddsItsCodeToTheMemo) {
  Publish();
  OpenSearch();
  Choose(k16, false, kEqual, "9");
  Press(Search().ButtonNewSearch);
  EXPECT_EQ(Status(), "");
  const std::size_t nines = Search().Search().CandidateCount();
  EXPECT_GT(nines, 1u) << "the pattern holds other nines";
  EXPECT_EQ(Count(), std::to_string(nines) + " candidates");

  SetLives(8);
  SetComparison(kDecreased);
  Press(Search().ButtonNext);
  EXPECT_EQ(Count(), "1 candidate");
  EXPECT_EQ(Cell(0, 0), "8001F000");
  EXPECT_EQ(Cell(0, 1), "9");
  EXPECT_EQ(Cell(0, 2), "8");
  drive::SetChecked(WindowOf(Search().CheckBoxHex), true);
  EXPECT_EQ(Cell(0, 2), "0008");

  Search().ListViewResults->SelectItem(0, true);
  main->Memo->SetLines({"\"Typed before\""});
  Press(Search().ButtonAddCode);
  EXPECT_EQ(main->Memo->Lines(), (Lines{"\"Typed before\"", brisvane::kAddedCodeDescription, "8001F000 0008"}));
}

TEST_F(SearchWindow, TheCurrentValuesFollowTheGameWhileFewCandidatesRemain) {
  Publish();
  OpenSearch();
  Search().Show();
  NarrowToTheLivesCounter();
  SetLives(7);
  EXPECT_TRUE(PumpUntil([&] { return Cell(0, 2) == "7"; })) << Cell(0, 2);
  EXPECT_EQ(Cell(0, 1), "9") << "the previous value is the step's";
  Search().Hide();
}

TEST_F(SearchWindow, ARefreshKeepsWhatThePlayerIsToldAboutAPressAndClearsAGameThatIsBack) {
  Publish();
  OpenSearch();
  Search().Show();
  NarrowToTheLivesCounter();
  ASSERT_EQ(Count(), "1 candidate");
  const struct {
    const char* what;
    std::function<void(SearchWindow&)> press;
    const char* statusAfterRefresh;
  } rows[] = {
      {"a value that does not fit",
       [](SearchWindow& test) {
         test.SetComparison(kEqual, "70000");
         test.Press(test.Search().ButtonNext);
       },
       brisvane::kNeedsValueText},
      {"nothing selected to add", [](SearchWindow& test) { test.Press(test.Search().ButtonAddCode); },
       brisvane::kNothingSelectedText},
      {"the game was gone and is back",
       [](SearchWindow& test) {
         brisvane::DeleteLiveRamOf(GetCurrentProcessId());
         test.SetComparison(kUnchanged);
         test.Press(test.Search().ButtonNext);
         ASSERT_EQ(test.Status(), brisvane::kGameEndedText);
         test.Publish();
       },
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Search().ListViewResults->SelectItem(0, false);
    row.press(*this);
    Search().TimerRefreshTimer(Search());
    EXPECT_EQ(Status(), row.statusAfterRefresh);
    EXPECT_EQ(Cell(0, 2), "8") << "the refresh read the game";
  }
  Search().Hide();
}

TEST_F(SearchWindow, EachSizeAndSignednessFindsItsValueAndWritesItsCode) {
  const struct {
    Size size;
    bool isSigned;
    std::uint32_t offset;
    std::uint32_t before;
    std::uint32_t after;
    Op compare;
    const char* value;
    const char* current;
    Lines code;
  } rows[] = {
      {k8, false, 0x1FFFFF, 200, 201, kIncreasedBy, "1", "201", {"301FFFFF 00C9"}},
      {k8, true, 0x00100, 0x05, 0x90, kLess, "-100", "-112", {"30000100 0090"}},
      {k32, false, 0x1FFFFC, 100000, 99000, kDecreasedBy, "1000", "99000", {"801FFFFC 82B8", "801FFFFE 0001"}},
      {k32, true, 0x00200, 5, 0xFFFFFFFF, kEqual, "-1", "-1", {"80000200 FFFF", "80000202 FFFF"}},
  };
  Publish();
  OpenSearch();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.offset);
    const std::uint32_t bytes = row.size == k8 ? 1 : row.size == k16 ? 2 : 4;
    for (std::uint32_t i = 0; i < bytes; ++i) ram[row.offset + i] = std::uint8_t(row.before >> (8 * i));
    Choose(row.size, row.isSigned, kUnchanged, "");
    Press(Search().ButtonNewSearch);
    for (std::uint32_t i = 0; i < bytes; ++i) ram[row.offset + i] = std::uint8_t(row.after >> (8 * i));
    SetComparison(row.compare, row.value);
    Press(Search().ButtonNext);
    ASSERT_EQ(Count(), "1 candidate") << Status();
    EXPECT_EQ(Cell(0, 2), row.current);
    Search().ListViewResults->SelectItem(0, true);
    main->Memo->SetLines({});
    Press(Search().ButtonAddCode);
    Lines expected = {brisvane::kAddedCodeDescription};
    expected.insert(expected.end(), row.code.begin(), row.code.end());
    EXPECT_EQ(main->Memo->Lines(), expected);
  }
}

TEST_F(SearchWindow, AddsNoMoreCodeLinesThanOneSendTakes) {
  Publish();
  OpenSearch();
  Choose(k32, false, kUnchanged, "");
  Press(Search().ButtonNewSearch);
  const struct {
    int selected;
    std::size_t lines;  // code lines, two per 32-bit result
    const char* status;
  } rows[] = {{63, 126, ""}, {64, 126, brisvane::kTooManySelectedText}, {500, 126, brisvane::kTooManySelectedText}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.selected);
    for (int item = 0; item < 600; ++item) Search().ListViewResults->SelectItem(item, item < row.selected);
    main->Memo->SetLines({});
    Press(Search().ButtonAddCode);
    const Lines memo = main->Memo->Lines();
    ASSERT_FALSE(memo.empty());
    EXPECT_EQ(memo.size() - 1, row.lines);
    EXPECT_EQ(memo.back(), "800000FA 0004") << "result 62 at F8, its high half";
    EXPECT_EQ(Status(), row.status);
  }
}

TEST_F(SearchWindow, UndoGoesBackOneStepAtATime) {
  Publish();
  OpenSearch();
  Choose(k16, false, kUnchanged, "");
  Press(Search().ButtonNewSearch);
  const std::string all = Count();
  EXPECT_EQ(all, "1048576 candidates");
  SetComparison(kEqual, "9");
  Press(Search().ButtonNext);
  const std::string nines = Count();
  SetLives(8);
  SetComparison(kDecreased);
  Press(Search().ButtonNext);
  EXPECT_EQ(Count(), "1 candidate");
  Press(Search().ButtonUndo);
  EXPECT_EQ(Count(), nines);
  Press(Search().ButtonUndo);
  EXPECT_EQ(Count(), all);
  Press(Search().ButtonUndo);
  EXPECT_EQ(Status(), brisvane::kNothingToUndoText);
  EXPECT_EQ(Count(), all);

  Choose(k8, true, kUnchanged, "");
  Press(Search().ButtonNewSearch);
  EXPECT_EQ(Count(), "2097152 candidates");
  Press(Search().ButtonUndo);
  EXPECT_EQ(Count(), all) << "back to the 16-bit search";
  EXPECT_EQ(Search().ComboBoxSize->ItemIndex(), int(k16)) << "the boxes show its size again";
  EXPECT_FALSE(Search().CheckBoxSigned->Checked());
}

TEST_F(SearchWindow, SaysWhatWentWrongInPlainWords) {
  OpenSearch();
  struct Row {
    const char* what;
    std::function<void(SearchWindow&)> arrange;
    const char* status;
  } const rows[] = {
      {"no record: no game runs with the plugin", [](SearchWindow&) { DeleteSettingsKey(); }, brisvane::kNoGameText},
      {"a record naming a process that is gone",
       [](SearchWindow& test) {
         LiveRam stale = test.Record();
         stale.processId = 0x7FFFFFF0;
         brisvane::SaveLiveRam(stale);
       },
       brisvane::kNoGameText},
      {"a record naming another program under a reused id",
       [](SearchWindow& test) {
         LiveRam reused = test.Record();
         reused.creationTime -= 1;
         brisvane::SaveLiveRam(reused);
       },
       brisvane::kNoGameText},
      {"a base where the process has no memory",
       [](SearchWindow& test) {
         LiveRam wild = test.Record();
         wild.ramBase = 0x1000;  // the lowest 64 KiB of a process are never mapped
         brisvane::SaveLiveRam(wild);
       },
       brisvane::kUnreadableText},
      {"a value that does not fit the size",
       [](SearchWindow& test) {
         test.Publish();
         test.Choose(k8, false, kEqual, "300");
       },
       brisvane::kNeedsValueText},
      {"a value that is no number",
       [](SearchWindow& test) {
         test.Publish();
         test.Choose(k16, true, kLess, "nine");
       },
       brisvane::kNeedsValueText},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Choose(k8, false, kUnchanged, "");
    row.arrange(*this);
    Press(Search().ButtonNewSearch);
    EXPECT_EQ(Status(), row.status);
    EXPECT_FALSE(Search().Search().Active()) << "nothing was searched";
    EXPECT_EQ(Count(), "No search yet");
  }
  Publish();
  SetComparison(kChanged);
  Press(Search().ButtonNext);
  EXPECT_EQ(Status(), brisvane::kNoSearchText);
  Press(Search().ButtonAddCode);
  EXPECT_EQ(Status(), brisvane::kNothingSelectedText);
}

TEST_F(SearchWindow, AGameThatEndsMidSearchKeepsTheResults) {
  Publish();
  OpenSearch();
  Choose(k16, false, kEqual, "9");
  Press(Search().ButtonNewSearch);
  const std::string before = Count();
  brisvane::DeleteLiveRamOf(GetCurrentProcessId());
  SetComparison(kDecreased);
  Press(Search().ButtonNext);
  EXPECT_EQ(Status(), brisvane::kGameEndedText);
  EXPECT_EQ(Count(), before);
  EXPECT_EQ(Search().Search().UndoDepth(), 0u) << "no step was taken";
  Publish();
  Press(Search().ButtonNext);
  EXPECT_EQ(Status(), "") << "the game is back";
}

TEST_F(SearchWindow, OpensFromTheSystemMenuAndCtrlF) {
  HWND root = static_cast<HWND>(main->Handle());
  HMENU menu = GetSystemMenu(root, FALSE);
  char caption[64] = {};
  const int entries = GetMenuItemCount(menu);
  GetMenuStringA(menu, UINT(entries - 1), caption, sizeof caption, MF_BYPOSITION);
  EXPECT_STREQ(caption, "Search RAM...");
  const UINT command = GetMenuItemID(menu, entries - 1);
  SendMessageA(root, WM_SYSCOMMAND, command, 0);
  ASSERT_TRUE(main->FormSearch);
  EXPECT_TRUE(main->FormSearch->Visible());
  main->FormSearch->Hide();

  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostMessageA(WindowOf(main->Memo), WM_KEYDOWN, 'F', 0);
  EXPECT_TRUE(PumpUntil([&] { return main->FormSearch->Visible(); }));
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  main->FormSearch->Hide();
  EXPECT_EQ(main->Memo->Lines(), Lines{}) << "the key went no further";
}

TEST_F(SearchWindow, TabAndShiftTabGoRoundItsControls) {
  TFormSearch& search = OpenSearch();
  HWND root = static_cast<HWND>(search.Handle());
  const std::vector<brisvane::forms::Control*> stops = {
      search.ComboBoxSize, search.CheckBoxSigned, search.CheckBoxHex, search.ComboBoxCompare,
      search.EditValue,    search.ButtonNewSearch, search.ButtonNext, search.ButtonUndo,
      search.ButtonAddCode, search.ListViewResults};
  auto focused = [&]() -> brisvane::forms::Control* {
    HWND focus = drive::FocusOf(root);
    for (brisvane::forms::Control* stop : stops)
      if (WindowOf(stop) == focus || IsChild(WindowOf(stop), focus)) return stop;
    return nullptr;
  };
  auto tab = [&] {
    brisvane::forms::Control* before = focused();
    drive::Keystroke(root, VK_TAB);
    PumpUntil([&] { return focused() != before; }, 3000);
    return focused();
  };
  EXPECT_EQ(focused(), stops.front());
  std::vector<brisvane::forms::Control*> round;
  for (std::size_t i = 0; i < stops.size(); ++i) round.push_back(tab());
  std::vector<brisvane::forms::Control*> expected(stops.begin() + 1, stops.end());
  expected.push_back(stops.front());
  EXPECT_EQ(round, expected);
  drive::HeldKey shift(root, VK_SHIFT);
  EXPECT_EQ(tab(), stops.back());
}

}  // namespace
}  // namespace vantrel_testing
