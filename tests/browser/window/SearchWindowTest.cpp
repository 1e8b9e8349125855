// The RAM search window, opened from Vantrel's main window in this process and worked through its
// real controls, over "game RAM" that is a buffer of this very process: the plugin's record names
// it as the emulator's, so the real read path (record, process check, memory read) is the one used.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "browser/MainUnit.h"
#include "browser/SavedSearch.h"
#include "browser/SearchUnit.h"
#include "shared/BlockMarks.h"
#include "shared/CodeText.h"
#include "shared/SettingsStore.h"
#include "shared/win32/LiveRamStore.h"
#include "shared/win32/ProcessCreation.h"
#include "shared/win32/Win32.h"
#include "tests/browser/window/SentCodesRunner.h"
#include "tests/browser/window/VantrelTestSupport.h"
#include "tests/forms/support/FormDriver.h"
#include "tests/forms/support/Keystrokes.h"

#include <commctrl.h>

namespace vantrel_testing {
namespace {

using brisvane::LiveRam;
using brisvane::ProgramStart;
using brisvane::TFormSearch;
using brisvane::TMainForm;
namespace drive = brisvane::testing;
using drive::WindowOf;

// Byte offset into the buffer. It is even, so the counter is one aligned 16-bit value, and the
// form shows it as 8001F000. The fill pattern would put 7 here, which SetLives replaces.
constexpr std::uint32_t kLives = 0x1F000;

// The enumerators double as item indexes of ComboBoxSize, both when choosing an item and when
// checking ItemIndex, so their order has to match the items of the box.
enum Size { k8, k16, k32 };
using Op = brisvane::Comparison;

class SearchWindow : public ::testing::Test {
 public:
  // No record is published here. A test that needs a running game calls Publish itself, which lets
  // others start without one.
  void SetUp() override {
    WriteFixtureDatabase(folder);
    // A record or codes left in the settings key by an earlier run would otherwise be found by the
    // new window.
    DeleteSettingsKey();
    // The rest of the game's memory: 16-bit values 0 to 10 over and over, none of them changing.
    for (std::size_t i = 0; i < ram.size(); i += 2) ram[i] = std::uint8_t((i / 2) % 11);
    // The fill writes low bytes only and leaves the high ones zero, so the pattern holds many
    // 16-bit nines besides this one. That makes a first search for 9 ambiguous on purpose.
    SetLives(9);
    main = std::make_unique<TMainForm>(ProgramStart{folder.File("Vantrel.exe"), {}});
  }
  // The window goes first and the key second, so nothing the window stores while it closes can
  // outlive the test.
  void TearDown() override {
    main.reset();
    DeleteSettingsKey();
  }

  void Publish() { brisvane::SaveLiveRam(Record()); }
  // The three fields have to agree: the creation time tells this process from another that got the
  // same id. The base is cut to 32 bits, so it names the buffer only where its address fits in
  // them.
  LiveRam Record() const {
    return {GetCurrentProcessId(), std::uint32_t(reinterpret_cast<std::uintptr_t>(ram.data())),
            brisvane::CreationTimeOfThisProcess()};
  }
  // Low byte first, the order in which Lives and the search put a 16-bit value together.
  void SetLives(std::uint16_t lives) {
    ram[kLives] = std::uint8_t(lives);
    ram[kLives + 1] = std::uint8_t(lives >> 8);
  }

  // Goes through the main window's own click handler. Search() dereferences FormSearch, so a test
  // has to open the form before it uses the helpers below.
  TFormSearch& OpenSearch() {
    main->SearchRamClick(*main);
    return *main->FormSearch;
  }
  TFormSearch& Search() { return *main->FormSearch; }
  // Leaves EditSecondValue, EditFrom and EditTo as they are, so a range typed earlier still
  // applies to the next press.
  void Choose(Size size, bool isSigned, Op compare, const std::string& value) {
    drive::Choose(WindowOf(Search().ComboBoxSize), size);
    drive::SetChecked(WindowOf(Search().CheckBoxSigned), isSigned);
    drive::Choose(WindowOf(Search().ComboBoxCompare), brisvane::ComparisonItem(compare));
    Search().EditValue->SetText(value);
  }
  // For the steps after a New search: size and signedness stay put, because Next refuses a kind
  // other than that of the search. Without a value the box is emptied.
  void SetComparison(Op compare, const std::string& value = "") {
    drive::Choose(WindowOf(Search().ComboBoxCompare), brisvane::ComparisonItem(compare));
    Search().EditValue->SetText(value);
  }
  void Press(brisvane::forms::Control* button) { drive::Press(WindowOf(button)); }
  // Nines, then those that decreased: the lives counter alone, now at 8.
  void NarrowToTheLivesCounter() {
    // Needs a published record and an open form. The first search keeps the pattern's nines as
    // well; they never change, so Decreased drops them and leaves the counter.
    Choose(k16, false, Op::Equal, "9");
    Press(Search().ButtonNewSearch);
    // Has to fall between the two presses: New search remembers 9 and Next then reads 8.
    SetLives(8);
    SetComparison(Op::Decreased);
    Press(Search().ButtonNext);
  }
  std::string Count() { return Search().LabelCount->Text(); }
  std::string Status() { return Search().LabelStatus->Text(); }
  // Columns of the results: 0 is the address, 1 the previous value, 2 the current value.
  std::string Cell(int item, int column) { return ListViewText(WindowOf(Search().ListViewResults), item, column); }
  std::uint16_t Lives() const { return std::uint16_t(ram[kLives] | ram[kLives + 1] << 8); }

  // The game of the main window's database whose title the watch list and saved searches go by.
  void PickGame(int index) { drive::Choose(WindowOf(main->ListBoxGames), index); }
  std::string Watched(int row, brisvane::WatchColumn column) { return Search().ListViewWatch->Cell(row, column); }
  int WatchedCount() { return Search().ListViewWatch->RowCount(); }
  // Sets the selection of every row, so whatever was selected before is cleared and exactly the
  // given row remains.
  void SelectWatched(int row) {
    for (int k = 0; k < WatchedCount(); ++k) Search().ListViewWatch->SelectRow(k, k == row);
  }
  // A tick or untick of the Freeze box, as a click on it changes it.
  void Tick(int row, bool frozen) {
    LVITEMA state = {};
    // The mask confines the change to the state image, so the row's selection and focus are left
    // alone.
    state.stateMask = LVIS_STATEIMAGEMASK;
    // In a list view with check boxes, state image 1 is the empty box and 2 the ticked one.
    state.state = INDEXTOSTATEIMAGEMASK(frozen ? 2 : 1);
    SendMessageA(WindowOf(Search().ListViewWatch), LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
  }
  // The block the plugin would take: what the settings key holds.
  static brisvane::CodeBlock SentBlock() {
    // The block starts as zeros and takes at most its own size. A shorter stored value leaves a
    // zero tail, and a missing one would leave the block zero if no bytes are returned.
    const StoredValue stored = ReadRawCodes();
    brisvane::CodeBlock block{};
    std::copy_n(stored.bytes.begin(), std::min(stored.bytes.size(), block.size()), block.begin());
    return block;
  }
  Lines Sent() { return brisvane::BlockToText(SentBlock()); }
  // One frame of the game stand-in: a life lost, then the codes sent run over its RAM, as the
  // plugin runs them at each trigger once it has taken them.
  void PlayFrame() {
    // The loss comes before the codes, so a held value shows: 8 drops to 7 and the code writes 8
    // again. The other way round the frame would end at 7.
    SetLives(std::uint16_t(Lives() - 1));
    RunSentCodes(ram.data(), SentBlock());
  }
  // The lives counter found and put in the watch list, its value read.
  void WatchTheLivesCounter() {
    // After narrowing, the counter is the sole candidate, so item 0 is certain to be it. The list
    // then shows 8.
    NarrowToTheLivesCounter();
    Search().ListViewResults->SelectItem(0, true);
    Press(Search().ButtonWatch);
  }

  TempFolder folder;
  // Answers the dialogs the windows would open: it supplies chosenName as the file picked and
  // keeps the messages shown, so no test waits for a person.
  AnsweringDialogs dialogs;
  // Must not be resized while a record is published, since the record holds the address of its
  // data.
  std::vector<std::uint8_t> ram = std::vector<std::uint8_t>(brisvane::kMainRamBytes);
  std::unique_ptr<TMainForm> main;
};

TEST_F(SearchWindow, NarrowsToTheLivesCounterAndAddsItsCodeToTheMemo) {
  Publish();
  OpenSearch();
  Choose(k16, false, Op::Equal, "9");
  Press(Search().ButtonNewSearch);
  EXPECT_EQ(Status(), "");
  // The expected number is taken from the search object instead of being written down, so the
  // label is checked against the real candidates.
  const std::size_t nines = Search().Search().CandidateCount();
  EXPECT_GT(nines, 1u) << "the pattern holds other nines";
  EXPECT_EQ(Count(), std::to_string(nines) + " candidates");

  SetLives(8);
  SetComparison(Op::Decreased);
  Press(Search().ButtonNext);
  EXPECT_EQ(Count(), "1 candidate");
  EXPECT_EQ(Cell(0, 0), "8001F000");
  // The previous value is the one New search remembered, the current one is what Next read.
  EXPECT_EQ(Cell(0, 1), "9");
  EXPECT_EQ(Cell(0, 2), "8");
  // Hexadecimal values are padded to the width of the size, four digits for 16 bits.
  drive::SetChecked(WindowOf(Search().CheckBoxHex), true);
  EXPECT_EQ(Cell(0, 2), "0008");

  Search().ListViewResults->SelectItem(0, true);
  // A line already in the memo shows that the added description and code go after it and do not
  // replace it.
  main->Memo->SetLines({"\"Typed before\""});
  Press(Search().ButtonAddCode);
  EXPECT_EQ(main->Memo->TextLines(), (Lines{"\"Typed before\"", brisvane::kAddedCodeDescription, "8001F000 0008"}));
  EXPECT_EQ(Status(), "Added 1 code line to the box of codes.");
}

TEST_F(SearchWindow, OpensBesideTheMainWindowNotOverItsMemo) {
  main->Show();
  OpenSearch();
  RECT mainWindow, search, overlap;
  GetWindowRect(static_cast<HWND>(main->Handle()), &mainWindow);
  GetWindowRect(static_cast<HWND>(Search().Handle()), &search);
  // IntersectRect returns zero when the rectangles share no area, so windows that merely touch at
  // an edge pass.
  EXPECT_FALSE(IntersectRect(&overlap, &mainWindow, &search))
      << "main " << mainWindow.left << "," << mainWindow.top << " search " << search.left << "," << search.top;
  EXPECT_EQ(search.top, mainWindow.top);
  Search().Hide();
  main->Hide();
}

// The 2 MiB behind the record, with one page that a read could pass for memory and is none.
class SpoiledRam {
 public:
  // Reserves the whole range first and then commits it, so that one case can leave the last page
  // reserved without memory behind it. The other two commit everything and change the protection
  // of one page at the 1 MiB mark.
  explicit SpoiledRam(const char* how) {
    const SIZE_T size = brisvane::kMainRamBytes;
    const std::string spoil = how;
    base_ = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_READWRITE));
    // For "reserved" the first 2 MiB less 4096 bytes are good memory, so a check that looks at the
    // start of the range alone would miss the gap.
    const SIZE_T committed = spoil == "reserved" ? size - kPage : size;
    VirtualAlloc(base_, committed, MEM_COMMIT, PAGE_READWRITE);
    DWORD old = 0;
    // This page is committed but unreadable, so checking the commit state is not enough to catch
    // it.
    if (spoil == "no access") VirtualProtect(base_ + size / 2, kPage, PAGE_NOACCESS, &old);
    // The page's basic protection still reads as read-write; the guard flag is what sets it apart.
    // The first access to such a page raises an exception and clears the flag.
    if (spoil == "guard") VirtualProtect(base_ + size / 2, kPage, PAGE_READWRITE | PAGE_GUARD, &old);
  }
  // MEM_RELEASE demands a size of 0 and gives back the whole reservation, whatever parts of it
  // were committed.
  ~SpoiledRam() { VirtualFree(base_, 0, MEM_RELEASE); }
  std::uint32_t Base() const { return std::uint32_t(reinterpret_cast<std::uintptr_t>(base_)); }

 private:
  // The boundary has to be a page boundary: a commit is rounded up to whole pages, so a smaller
  // gap would be committed after all.
  static constexpr SIZE_T kPage = 4096;
  std::uint8_t* base_ = nullptr;
};

TEST_F(SearchWindow, SearchesOnlyWhenAllTheRamIsCommittedReadableMemory) {
  OpenSearch();
  for (const char* how : {"reserved", "no access", "guard"}) {
    SCOPED_TRACE(how);
    // Lives for one round of the loop, so the memory is still there during the press and is
    // released before the next case.
    SpoiledRam spoiled(how);
    LiveRam record = Record();
    // Process id and creation time stay true, so the process check passes and the refusal can come
    // only from the memory behind the base.
    record.ramBase = spoiled.Base();
    brisvane::SaveLiveRam(record);
    // Unchanged needs no value and, in a New search, keeps every position, so neither a bad value
    // nor an empty result can explain the status.
    Choose(k16, false, Op::Unchanged, "");
    Press(Search().ButtonNewSearch);
    EXPECT_EQ(Status(), brisvane::kNotAllMemoryText);
    EXPECT_FALSE(Search().Search().Active()) << "nothing was searched";
  }
}

TEST_F(SearchWindow, NextReadsTheValueInTheSizeTheBoxesShowAndThatMustBeTheSearchs) {
  Publish();
  OpenSearch();
  Choose(k8, false, Op::Equal, "9");
  Press(Search().ButtonNewSearch);
  const std::string nines = Count();
  // Against an unsigned 8-bit search these differ in size, in size again, and in signedness alone.
  // 70000 would not fit 8 bits, so its row also shows that the kind is judged before the value
  // could be called unfit.
  const struct {
    Size size;
    bool isSigned;
    const char* value;
  } rows[] = {{k32, false, "70000"}, {k16, false, "9"}, {k8, true, "9"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    Choose(row.size, row.isSigned, Op::Equal, row.value);
    Press(Search().ButtonNext);
    EXPECT_EQ(Status(), brisvane::OtherKindText({brisvane::ValueSize::Bits8, false}));
    EXPECT_EQ(Count(), nines) << "nothing was narrowed";
    // The first New search counts as depth 0, so a refused Next has to leave the depth there.
    EXPECT_EQ(Search().Search().UndoDepth(), 0u);
  }
  EXPECT_EQ(brisvane::OtherKindText({brisvane::ValueSize::Bits16, true}),
            "Searching 16 bits, signed: choose them or press \"New search\"");
  // The kind matches the search again, so now it is the value that is refused: unsigned 8 bits end
  // at 255.
  Choose(k8, false, Op::Equal, "300");
  Press(Search().ButtonNext);
  EXPECT_EQ(Status(), brisvane::kNeedsValueText) << "300 does not fit the 8 bits the box shows";
}

// Another game: a process of its own, held before it runs, with 2 MiB of memory of its own.
class OtherGame {
 public:
  // Starts this same test program suspended, so none of its code runs while its memory and
  // identity are real. If it were ever resumed, the argument would make it list its tests and not
  // run them.
  OtherGame() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string command = std::string("\"") + path + "\" --gtest_list_tests";
    CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                   &process_);
    // Allocated inside the other process, so the address means nothing in this one. If the process
    // was not created the call fails, ram_ stays null and Ready reports it.
    ram_ = VirtualAllocEx(process_.hProcess, nullptr, brisvane::kMainRamBytes, MEM_COMMIT | MEM_RESERVE,
                          PAGE_READWRITE);
  }
  ~OtherGame() {
    // A suspended process would never end by itself. The wait lets it be gone before the handles
    // are closed.
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, kWaitMs);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  // To be checked before Record is used, which would otherwise name a process or memory that does
  // not exist.
  bool Ready() const { return ram_ != nullptr; }
  LiveRam Record() const {
    return {process_.dwProcessId, std::uint32_t(reinterpret_cast<std::uintptr_t>(ram_)),
            brisvane::CreationTimeOf(process_.hProcess)};
  }

 private:
  PROCESS_INFORMATION process_{};
  void* ram_ = nullptr;
};

TEST_F(SearchWindow, AnotherGameIsNeverComparedWithTheSearchedOneAndTheStatusSaysSo) {
  OtherGame other;
  ASSERT_TRUE(other.Ready());
  Publish();
  OpenSearch();
  Search().Show();
  // An unfiltered 16-bit search keeps one candidate for each two bytes: 2097152 / 2 = 1048576.
  Choose(k16, false, Op::Unchanged, "");
  Press(Search().ButtonNewSearch);
  ASSERT_EQ(Count(), "1048576 candidates") << "more than a refresh shows";
  // Replaces the record of the searched game while the search stays active, so Next meets a live
  // game with another identity.
  brisvane::SaveLiveRam(other.Record());
  Press(Search().ButtonNext);
  EXPECT_EQ(Status(), brisvane::kOtherGameText);
  EXPECT_EQ(Count(), "1048576 candidates");
  EXPECT_EQ(Search().Search().UndoDepth(), 0u) << "no step was taken";

  // The searched game ends and another starts: the refresh says so, however many candidates.
  brisvane::DeleteLiveRamOf(other.Record().processId);
  Press(Search().ButtonNext);
  ASSERT_EQ(Status(), brisvane::kGameEndedText);
  brisvane::SaveLiveRam(other.Record());
  // Calls the timer's handler directly, so the test needs no waiting and knows that one refresh
  // has happened.
  Search().TimerRefreshTimer(Search());
  EXPECT_EQ(Status(), brisvane::kOtherGameText);
  Publish();
  Search().TimerRefreshTimer(Search());
  EXPECT_EQ(Status(), "") << "the searched game is back";
  // With the searched game back, Next goes through, and this first accepted step brings the depth
  // to 1.
  Press(Search().ButtonNext);
  EXPECT_EQ(Search().Search().UndoDepth(), 1u);

  brisvane::SaveLiveRam(other.Record());
  Press(Search().ButtonNewSearch);
  EXPECT_EQ(Status(), "") << "a new search is of the game that runs";
  Search().Hide();
}

TEST_F(SearchWindow, TheCurrentValuesFollowTheGameWhileFewCandidatesRemain) {
  Publish();
  OpenSearch();
  Search().Show();
  NarrowToTheLivesCounter();
  SetLives(7);
  // PumpUntil runs the message loop, so the form's own timer does the reading; no button is
  // pressed after the value changes.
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
  // The first two messages answer a press and must outlive a refresh. The third describes the
  // state of the game, so a refresh that finds the game again clears it.
  const struct {
    const char* what;
    std::function<void(SearchWindow&)> press;
    const char* statusAfterRefresh;
  } rows[] = {
      {"a value that does not fit",
       [](SearchWindow& test) {
         // 70000 is above 65535, the largest unsigned 16-bit value.
         test.SetComparison(Op::Equal, "70000");
         test.Press(test.Search().ButtonNext);
       },
       brisvane::kNeedsValueText},
      {"nothing selected to add", [](SearchWindow& test) { test.Press(test.Search().ButtonAddCode); },
       brisvane::kNothingSelectedText},
      {"the game was gone and is back",
       [](SearchWindow& test) {
         brisvane::DeleteLiveRamOf(GetCurrentProcessId());
         test.SetComparison(Op::Unchanged);
         test.Press(test.Search().ButtonNext);
         // A failed ASSERT leaves just this lambda, not the test, which goes on with the refresh.
         ASSERT_EQ(test.Status(), brisvane::kGameEndedText);
         test.Publish();
       },
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears the selection first, since the second case depends on nothing being selected.
    Search().ListViewResults->SelectItem(0, false);
    row.press(*this);
    Search().TimerRefreshTimer(Search());
    EXPECT_EQ(Status(), row.statusAfterRefresh);
    // Proves that the refresh really ran, so a kept message is not simply the result of a refresh
    // that did nothing.
    EXPECT_EQ(Cell(0, 2), "8") << "the refresh read the game";
  }
  Search().Hide();
}

TEST_F(SearchWindow, EachSizeAndSignednessFindsItsValueAndWritesItsCode) {
  // Offsets 0x1FFFFF and 0x1FFFFC test the very end of RAM. Signed byte 0x90 is 144 - 256 = -112,
  // which is less than -100. 99000 is 0x000182B8, so its code takes two lines: 82B8 at the address
  // and 0001 two bytes on.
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
      {k8, false, 0x1FFFFF, 200, 201, Op::IncreasedBy, "1", "201", {"301FFFFF 00C9"}},
      {k8, true, 0x00100, 0x05, 0x90, Op::Less, "-100", "-112", {"30000100 0090"}},
      {k32, false, 0x1FFFFC, 100000, 99000, Op::DecreasedBy, "1000", "99000", {"801FFFFC 82B8", "801FFFFE 0001"}},
      {k32, true, 0x00200, 5, 0xFFFFFFFF, Op::Equal, "-1", "-1", {"80000200 FFFF", "80000202 FFFF"}},
  };
  Publish();
  OpenSearch();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.offset);
    const std::uint32_t bytes = row.size == k8 ? 1 : row.size == k16 ? 2 : 4;
    // The old value has to be in RAM before New search and the new one after it, or there would be
    // nothing to compare. Both are written low byte first.
    for (std::uint32_t i = 0; i < bytes; ++i) ram[row.offset + i] = std::uint8_t(row.before >> (8 * i));
    Choose(row.size, row.isSigned, Op::Unchanged, "");
    Press(Search().ButtonNewSearch);
    for (std::uint32_t i = 0; i < bytes; ++i) ram[row.offset + i] = std::uint8_t(row.after >> (8 * i));
    SetComparison(row.compare, row.value);
    Press(Search().ButtonNext);
    ASSERT_EQ(Count(), "1 candidate") << Status();
    EXPECT_EQ(Cell(0, 2), row.current);
    Search().ListViewResults->SelectItem(0, true);
    // An empty memo makes the expected text exactly the description followed by this row's code
    // lines.
    main->Memo->SetLines({});
    Press(Search().ButtonAddCode);
    Lines expected = {brisvane::kAddedCodeDescription};
    expected.insert(expected.end(), row.code.begin(), row.code.end());
    EXPECT_EQ(main->Memo->TextLines(), expected);
  }
}

TEST_F(SearchWindow, AddsNoMoreCodeLinesThanOneSendTakes) {
  Publish();
  OpenSearch();
  Choose(k32, false, Op::Unchanged, "");
  Press(Search().ButtonNewSearch);
  const struct {
    int selected;
    // 63 results give 126 lines. A 64th would need 128 and pass the 127 one Send takes, so it is
    // left out whole and no result is cut in half.
    std::size_t lines;  // code lines, two per 32-bit result
    const char* status;
  } rows[] = {{63, 126, "Added 126 code lines to the box of codes."},
              {64, 126, "Added the first 126 code lines to the box of codes: one Send takes 127."},
              {500, 126, "Added the first 126 code lines to the box of codes: one Send takes 127."}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.selected);
    // Goes over 600 items each time, so the selection of the previous row is undone as the new one
    // is made.
    for (int item = 0; item < 600; ++item) Search().ListViewResults->SelectItem(item, item < row.selected);
    main->Memo->SetLines({});
    Press(Search().ButtonAddCode);
    const Lines memo = main->Memo->TextLines();
    ASSERT_FALSE(memo.empty());
    // One line of the memo is the description, which is not a code line.
    EXPECT_EQ(memo.size() - 1, row.lines);
    // Counting from 0, result 62 starts at 62 * 4 = 0xF8 and its high half is at 0xFA. That is
    // 16-bit value number 125 of the pattern, and 125 % 11 = 4.
    EXPECT_EQ(memo.back(), "800000FA 0004") << "result 62 at F8, its high half";
    EXPECT_EQ(Status(), row.status);
  }
}

TEST_F(SearchWindow, UndoGoesBackOneStepAtATime) {
  Publish();
  OpenSearch();
  Choose(k16, false, Op::Unchanged, "");
  Press(Search().ButtonNewSearch);
  const std::string all = Count();
  EXPECT_EQ(all, "1048576 candidates");
  SetComparison(Op::Equal, "9");
  Press(Search().ButtonNext);
  const std::string nines = Count();
  SetLives(8);
  SetComparison(Op::Decreased);
  Press(Search().ButtonNext);
  EXPECT_EQ(Count(), "1 candidate");
  Press(Search().ButtonUndo);
  EXPECT_EQ(Count(), nines);
  Press(Search().ButtonUndo);
  EXPECT_EQ(Count(), all);
  // The first New search cannot be undone: there is no earlier search to return to, so the count
  // stays.
  Press(Search().ButtonUndo);
  EXPECT_EQ(Status(), brisvane::kNothingToUndoText);
  EXPECT_EQ(Count(), all);

  // A New search over an active one is itself a step, so Undo can cross from the 8-bit search back
  // to the 16-bit one. 8 bits give a candidate for each byte, 2097152.
  Choose(k8, true, Op::Unchanged, "");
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
         // An id that no running process is expected to have; the rest of the record is true.
         stale.processId = 0x7FFFFFF0;
         brisvane::SaveLiveRam(stale);
       },
       brisvane::kNoGameText},
      {"a record naming another program under a reused id",
       [](SearchWindow& test) {
         LiveRam reused = test.Record();
         // The id is right and the process alive, but one unit of difference in the creation time
         // is enough to make it another program.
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
       brisvane::kNotAllMemoryText},
      {"a value that does not fit the size",
       [](SearchWindow& test) {
         test.Publish();
         // The record is good in this case and the next, so the value alone can be the reason for
         // the refusal.
         test.Choose(k8, false, Op::Equal, "300");
       },
       brisvane::kNeedsValueText},
      {"a value that is no number",
       [](SearchWindow& test) {
         test.Publish();
         test.Choose(k16, true, Op::Less, "nine");
       },
       brisvane::kNeedsValueText},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Puts the boxes back to a valid search first, so the fault arranged by the row is the one
    // that decides.
    Choose(k8, false, Op::Unchanged, "");
    row.arrange(*this);
    Press(Search().ButtonNewSearch);
    EXPECT_EQ(Status(), row.status);
    EXPECT_FALSE(Search().Search().Active()) << "nothing was searched";
    EXPECT_EQ(Count(), "No search yet");
  }
  // With a good record in place, Next is refused because none of the rows above left an active
  // search.
  Publish();
  SetComparison(Op::Changed);
  Press(Search().ButtonNext);
  EXPECT_EQ(Status(), brisvane::kNoSearchText);
  Press(Search().ButtonAddCode);
  EXPECT_EQ(Status(), brisvane::kNothingSelectedText);
}

TEST_F(SearchWindow, AGameThatEndsMidSearchKeepsTheResults) {
  Publish();
  OpenSearch();
  Choose(k16, false, Op::Equal, "9");
  Press(Search().ButtonNewSearch);
  const std::string before = Count();
  // Takes the record away while the process and its memory stay, which the form reports as the
  // game having ended.
  brisvane::DeleteLiveRamOf(GetCurrentProcessId());
  SetComparison(Op::Decreased);
  Press(Search().ButtonNext);
  EXPECT_EQ(Status(), brisvane::kGameEndedText);
  EXPECT_EQ(Count(), before);
  EXPECT_EQ(Search().Search().UndoDepth(), 0u) << "no step was taken";
  Publish();
  // The same comparison now goes through, since the published record again names the process that
  // was searched.
  Press(Search().ButtonNext);
  EXPECT_EQ(Status(), "") << "the game is back";
}

TEST_F(SearchWindow, OpensFromTheSystemMenuAndCtrlF) {
  HWND root = static_cast<HWND>(main->Handle());
  HMENU menu = GetSystemMenu(root, FALSE);
  char caption[64] = {};
  // The command is looked up as the last entry of the system menu, and its id is read from there
  // instead of being assumed.
  const int entries = GetMenuItemCount(menu);
  GetMenuStringA(menu, UINT(entries - 1), caption, sizeof caption, MF_BYPOSITION);
  EXPECT_STREQ(caption, "Search RAM...");
  const UINT command = GetMenuItemID(menu, entries - 1);
  SendMessageA(root, WM_SYSCOMMAND, command, 0);
  ASSERT_TRUE(main->FormSearch);
  EXPECT_TRUE(main->FormSearch->Visible());
  // Hidden again so that becoming visible below can only be the work of the key.
  main->FormSearch->Hide();

  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The high bit marks a key as down. This sets the state for this thread, so the posted F reads
  // as Ctrl+F.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  // Posted and not sent, so the key passes through the message loop, where a shortcut can be taken
  // before the memo gets it.
  PostMessageA(WindowOf(main->Memo), WM_KEYDOWN, 'F', 0);
  EXPECT_TRUE(PumpUntil([&] { return main->FormSearch->Visible(); }));
  // Ctrl has to be let go again, or later keystrokes on this thread would count as pressed with
  // it.
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  main->FormSearch->Hide();
  EXPECT_EQ(main->Memo->TextLines(), Lines{}) << "the key went no further";
}

TEST_F(SearchWindow, EveryCaptionFitsItsControl) {
  TFormSearch& search = OpenSearch();
  EXPECT_EQ(drive::CaptionsCutShort(static_cast<HWND>(search.Handle())), Lines{});
}

TEST_F(SearchWindow, TabAndShiftTabGoRoundItsControls) {
  TFormSearch& search = OpenSearch();
  HWND root = static_cast<HWND>(search.Handle());
  // Listed in the expected tab order; a control added to the form has to be put at its place here.
  const std::vector<brisvane::forms::Control*> stops = {
      search.ComboBoxSize,    search.CheckBoxSigned,   search.CheckBoxHex,      search.ComboBoxCompare,
      search.EditValue,       search.EditSecondValue,  search.EditFrom,         search.EditTo,
      search.ButtonNewSearch, search.ButtonNext,       search.ButtonUndo,       search.ButtonAddCode,
      search.ButtonWatch,     search.ListViewResults,  search.ButtonSaveSearch, search.ButtonLoadSearch,
      search.ListViewWatch,   search.EditDescription,  search.ButtonDelete,     search.ButtonSetValue};
  // A control may keep the focus in a child window of its own, as the edit part of a combo box
  // does, so children count as their control. Focus elsewhere gives null.
  auto focused = [&]() -> brisvane::forms::Control* {
    HWND focus = drive::FocusOf(root);
    for (brisvane::forms::Control* stop : stops)
      if (WindowOf(stop) == focus || IsChild(WindowOf(stop), focus)) return stop;
    return nullptr;
  };
  auto tab = [&] {
    brisvane::forms::Control* before = focused();
    drive::Keystroke(root, VK_TAB);
    // Waits up to three seconds for the focus to move. If it does not, the old control is returned
    // and the comparison of the round fails.
    PumpUntil([&] { return focused() != before; }, 3000);
    return focused();
  };
  EXPECT_EQ(focused(), stops.front());
  std::vector<brisvane::forms::Control*> round;
  for (std::size_t i = 0; i < stops.size(); ++i) round.push_back(tab());
  // One Tab per stop, starting from the first, visits the second to the last and then the first:
  // the list turned by one.
  std::vector<brisvane::forms::Control*> expected(stops.begin() + 1, stops.end());
  expected.push_back(stops.front());
  EXPECT_EQ(round, expected);
  // Shift stays held until the end of the test. The focus is on the first stop, so going back from
  // there must wrap to the last.
  drive::HeldKey shift(root, VK_SHIFT);
  EXPECT_EQ(tab(), stops.back());
}

TEST_F(SearchWindow, BetweenChangedByAndARangeNarrowAndUndoShowsTheSearchsRangeAgain) {
  Publish();
  OpenSearch();
  // The first 16 bytes hold 0 to 7: between 3 and 4, typed the larger first, keeps two of them.
  Choose(k16, false, Op::Between, "4");
  Search().EditSecondValue->SetText("3");
  // The range boxes take a code address as well as a plain offset: 80000000 and 0xF name offsets 0
  // to 15, and the end comes back below as 8000000F.
  Search().EditFrom->SetText("80000000");
  Search().EditTo->SetText("0xF");
  Press(Search().ButtonNewSearch);
  ASSERT_EQ(Count(), "2 candidates") << Status();
  // The pattern's value n stands at offset 2n, so 3 is at 6 and 4 at 8.
  EXPECT_EQ(Cell(0, 0), "80000006");
  EXPECT_EQ(Cell(1, 0), "80000008");
  // RAM ends at 801FFFFF, so this start is one byte past it. The refused search adds no step,
  // which the two undos below rely on.
  Search().EditFrom->SetText("80200000");
  Press(Search().ButtonNewSearch);
  EXPECT_EQ(Status(), brisvane::kBadRangeText);
  Search().EditFrom->SetText("8001F000");
  // The end is included: these two bytes hold exactly one 16-bit value.
  Search().EditTo->SetText("8001F001");
  Choose(k16, false, Op::Unchanged, "");
  Press(Search().ButtonNewSearch);
  ASSERT_EQ(Count(), "1 candidate");
  SetLives(6);
  // ChangedBy goes by the distance: the fall from 9 to 6 matches 3.
  SetComparison(Op::ChangedBy, "3");
  Press(Search().ButtonNext);
  EXPECT_EQ(Count(), "1 candidate") << "9 to 6";
  // The first Undo takes back the Next, the second the narrow search, which brings back the first
  // search with its range.
  Press(Search().ButtonUndo);
  Press(Search().ButtonUndo);
  EXPECT_EQ(Count(), "2 candidates");
  EXPECT_EQ(Search().EditFrom->Text(), "80000000") << "the boxes show the search's range again";
  EXPECT_EQ(Search().EditTo->Text(), "8000000F");
}

TEST_F(SearchWindow, TheWatchListFollowsTheGameAndComesBackWhenTheSameGameIsSearched) {
  PickGame(0);
  Publish();
  OpenSearch();
  Search().Show();
  WatchTheLivesCounter();
  ASSERT_EQ(WatchedCount(), 1);
  EXPECT_EQ(Watched(0, brisvane::kWatchAddress), "8001F000");
  EXPECT_EQ(Watched(0, brisvane::kWatchSize), "16 bits");
  EXPECT_EQ(Watched(0, brisvane::kWatchValue), "8");
  SetLives(7);
  EXPECT_TRUE(PumpUntil([&] { return Watched(0, brisvane::kWatchValue) == "7"; }, 1000))
      << "refreshed within a second: " << Watched(0, brisvane::kWatchValue);
  drive::SetChecked(WindowOf(Search().CheckBoxHex), true);
  EXPECT_EQ(Watched(0, brisvane::kWatchValue), "0007");
  drive::SetChecked(WindowOf(Search().CheckBoxHex), false);
  SelectWatched(0);
  // The description goes to the selected row, so the selection has to be made first.
  Search().EditDescription->SetText("Lives");
  EXPECT_EQ(Watched(0, brisvane::kWatchDescription), "Lives");

  // A double click on a result watches it too; Delete takes a value out.
  Choose(k16, false, Op::Equal, "3");
  Press(Search().ButtonNewSearch);
  HWND results = WindowOf(Search().ListViewResults);
  Search().ListViewResults->SelectItem(0, false);
  Search().ListViewResults->SelectItem(1, true);  // as the double click's first press does
  // LVM_GETITEMRECT reads the wanted part from the left field before it fills in the rectangle.
  RECT item = {LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(results, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  // Aims at the middle of item 1 in the list's client coordinates, so the control's own hit test
  // finds the row.
  SendMessageA(results, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
  ASSERT_EQ(WatchedCount(), 2);
  EXPECT_EQ(Watched(1, brisvane::kWatchAddress), brisvane::FormatCodeAddress(Search().Search().CandidateAt(1)));
  SelectWatched(1);
  Press(Search().ButtonDelete);
  EXPECT_EQ(WatchedCount(), 1);

  // Vantrel started again: the same game's list comes back, another game's is its own.
  main = std::make_unique<TMainForm>(ProgramStart{folder.File("Vantrel.exe"), {}});
  // The list is kept by game title, so the game has to be picked in the new window too before the
  // search brings the list back.
  PickGame(0);
  OpenSearch();
  Choose(k16, false, Op::Unchanged, "");
  Press(Search().ButtonNewSearch);
  ASSERT_EQ(WatchedCount(), 1);
  EXPECT_EQ(Watched(0, brisvane::kWatchDescription), "Lives");
  // 7 is what RAM holds now, so the value was read again and not restored with the list.
  EXPECT_EQ(Watched(0, brisvane::kWatchValue), "7");
  PickGame(1);
  Press(Search().ButtonNewSearch);
  EXPECT_EQ(WatchedCount(), 0);
  Search().Hide();
}

TEST_F(SearchWindow, AFreezeHoldsTheValueOnTopOfTheMemoAndAReleaseLetsItMoveAgain) {
  PickGame(0);
  Publish();
  OpenSearch();
  WatchTheLivesCounter();
  main->Memo->SetLines({"\"Memo\"", "80010000 0003"});
  Tick(0, true);
  // The memo's lines come first, then a line that parts them from the held ones, then the held
  // value.
  EXPECT_EQ(Sent(), (Lines{"80010000 0003", "00000002 0000", "8001F000 0008"}));
  EXPECT_TRUE(Search().Watched()[0].frozen);
  for (int frame = 0; frame < 2; ++frame) {
    PlayFrame();
    EXPECT_EQ(Lives(), 8) << "held at frame " << frame;
  }
  Press(main->ButtonSend);
  // Send writes the memo's codes anew, so it has to add the held values again or the freeze would
  // be lost.
  EXPECT_EQ(Sent(), (Lines{"80010000 0003", "00000002 0000", "8001F000 0008"})) << "a Send keeps it held";
  Tick(0, false);
  EXPECT_EQ(Sent(), Lines{"80010000 0003"});
  PlayFrame();
  EXPECT_EQ(Lives(), 7) << "released, it moves again";

  // With no room left in one Send, the box does not stay ticked.
  main->Memo->SetLines(Lines(127, "80010000 0003"));
  // The memo alone fills the 127 lines of one Send, so the held value has no place.
  Tick(0, true);
  EXPECT_EQ(Status(), brisvane::kNoRoomToHoldText);
  EXPECT_FALSE(Search().ListViewWatch->Checked(0));
  EXPECT_FALSE(Search().Watched()[0].frozen);
}

TEST_F(SearchWindow, SetValueWritesOnceAndIsTakenBackOutOnceTheGameShowsIt) {
  PickGame(0);
  Publish();
  OpenSearch();
  WatchTheLivesCounter();
  std::string proposed;
  std::string answer = "5";
  // Takes the place of the question to the player. It keeps the proposed text and hands back
  // answer, which is captured by reference so that a later step can change it.
  Search().askValue = [&](const std::string&, std::string& value) {
    proposed = value;
    value = answer;
    return true;
  };
  Press(Search().ButtonSetValue);
  EXPECT_EQ(Status(), brisvane::kSelectWatchedText);
  SelectWatched(0);
  Press(Search().ButtonSetValue);
  EXPECT_EQ(proposed, "8") << "the value the game holds is proposed";
  // The memo is empty, so the block holds just this value.
  EXPECT_EQ(Sent(), Lines{"8001F000 0005"});
  PlayFrame();
  EXPECT_EQ(Lives(), 5);
  // RAM now shows 5, the value asked for, so the handler withdraws the code. That makes it a
  // single write and not a freeze, and the next frame goes on to 4.
  Search().TimerWatchTimer(Search());
  EXPECT_EQ(Sent(), Lines{}) << "taken back out once the game shows it";
  PlayFrame();
  EXPECT_EQ(Lives(), 4);
  // Above the 65535 a 16-bit value can hold, so nothing is sent.
  answer = "70000";
  Press(Search().ButtonSetValue);
  EXPECT_EQ(Status(), brisvane::kNeedsSetValueText);
  EXPECT_EQ(Sent(), Lines{});
}

TEST_F(SearchWindow, ASavedSearchLoadsForTheSameGameAndIsRefusedForAnother) {
  PickGame(0);
  Publish();
  OpenSearch();
  NarrowToTheLivesCounter();
  const std::string saved = folder.File("lives" + std::string(brisvane::kSavedSearchExtension));
  // The same answer serves the save and the load dialog.
  dialogs.chosenName = saved;
  Press(Search().ButtonSaveSearch);
  EXPECT_EQ(Status(), brisvane::kSearchSavedText);
  ASSERT_TRUE(FileExists(saved));

  // A full search in between makes sure that the single candidate seen afterwards comes from the
  // file.
  Choose(k16, false, Op::Unchanged, "");
  Press(Search().ButtonNewSearch);
  ASSERT_EQ(Count(), "1048576 candidates");
  Press(Search().ButtonLoadSearch);
  ASSERT_EQ(Count(), "1 candidate") << Status();
  EXPECT_EQ(Cell(0, 0), "8001F000");
  // Before saving, this column showed 9. After the load the values are compared with the snapshot
  // in the file, taken when the counter was at 8.
  EXPECT_EQ(Cell(0, 1), "8") << "compared from the saved snapshot";
  SetLives(7);
  SetComparison(Op::Decreased);
  Press(Search().ButtonNext);
  EXPECT_EQ(Count(), "1 candidate");
  Press(Search().ButtonUndo);
  Press(Search().ButtonUndo);
  EXPECT_EQ(Count(), "1048576 candidates") << "a load is a step Undo takes back";

  PickGame(1);
  // Counted from here, so messages shown earlier in the test do not matter.
  const std::size_t messages = dialogs.messages.size();
  Press(Search().ButtonLoadSearch);
  ASSERT_EQ(dialogs.messages.size(), messages + 1);
  EXPECT_EQ(dialogs.messages.back().text, brisvane::OtherGameSearchText("Alpha Game", "Beta Game"));
  EXPECT_EQ(Count(), "1048576 candidates") << "nothing was loaded";

  const std::string notOurs = folder.File("notes.bsearch");
  // Begins like a saved search but holds no usable content, so the load must fail on what is read,
  // not on the file's name.
  WriteFile(notOurs, "BrisvaneSearch\r\nnot a search");
  dialogs.chosenName = notOurs;
  Press(Search().ButtonLoadSearch);
  ASSERT_EQ(dialogs.messages.size(), messages + 2);
  // Searched for as a part, since the message may say more than this text.
  EXPECT_NE(dialogs.messages.back().text.find(brisvane::kNoSavedSearchText), std::string::npos)
      << dialogs.messages.back().text;
}

}  // namespace
}  // namespace vantrel_testing
