#include "SearchUnit.h"

#include <algorithm>

#include "CodeBlock.h"
#include "CodeText.h"
#include "FormLayout.h"
#include "GameMemory.h"
#include "LiveRamStore.h"
#include "SettingsStore.h"

namespace brisvane {
namespace {

using forms::ControlRow;
using forms::kOnForm;
using forms::OnClick;

const ControlRow<TFormSearch> kSearchFormLayout[] = {
    {"LabelSize", &TFormSearch::LabelSize, kOnForm, {8, 12, 30, 15}, forms::kNoTabStop, "Size"},
    {"ComboBoxSize", &TFormSearch::ComboBoxSize, kOnForm, {40, 8, 88, 23}, 0, "", forms::kDropDownList},
    {"CheckBoxSigned", &TFormSearch::CheckBoxSigned, kOnForm, {140, 10, 70, 17}, 1, "Signed"},
    {"CheckBoxHex", &TFormSearch::CheckBoxHex, kOnForm, {216, 10, 60, 17}, 2, "Hex", forms::kNoOptions,
     OnClick(&TFormSearch::CheckBoxHexClick)},
    {"ComboBoxCompare", &TFormSearch::ComboBoxCompare, kOnForm, {8, 40, 160, 23}, 3, "", forms::kDropDownList},
    {"EditValue", &TFormSearch::EditValue, kOnForm, {176, 40, 100, 23}, 4, ""},
    {"ButtonNewSearch", &TFormSearch::ButtonNewSearch, kOnForm, {8, 72, 89, 25}, 5, "New search",
     forms::kNoOptions, OnClick(&TFormSearch::ButtonNewSearchClick)},
    {"ButtonNext", &TFormSearch::ButtonNext, kOnForm, {104, 72, 73, 25}, 6, "Next", forms::kNoOptions,
     OnClick(&TFormSearch::ButtonNextClick)},
    {"ButtonUndo", &TFormSearch::ButtonUndo, kOnForm, {184, 72, 73, 25}, 7, "Undo", forms::kNoOptions,
     OnClick(&TFormSearch::ButtonUndoClick)},
    {"ButtonAddCode", &TFormSearch::ButtonAddCode, kOnForm, {264, 72, 89, 25}, 8, "Add code", forms::kNoOptions,
     OnClick(&TFormSearch::ButtonAddCodeClick)},
    {"LabelCount", &TFormSearch::LabelCount, kOnForm, {8, 106, 384, 15}, forms::kNoTabStop, "No search yet"},
    {"ListViewResults", &TFormSearch::ListViewResults, kOnForm, {8, 124, 384, 262}, 9, ""},
    {"LabelStatus", &TFormSearch::LabelStatus, kOnForm, {8, 394, 384, 15}, forms::kNoTabStop, ""},
};

// In the order of the size box's items.
constexpr ValueSize kSizes[] = {ValueSize::Bits8, ValueSize::Bits16, ValueSize::Bits32};
const char* const kSizeNames[] = {"8 bits", "16 bits", "32 bits"};

// In the order of the comparison box's items, which is that of the enum.
const char* const kComparisonNames[kComparisonCount] = {
    "Equal to",   "Not equal to", "Less than", "Greater than", "Less or equal to", "Greater or equal to",
    "Changed",    "Unchanged",    "Increased", "Decreased",    "Increased by",     "Decreased by",
};

forms::FormDesign SearchFormDesign() {
  forms::FormDesign design;
  design.name = "FormSearch";
  design.caption = "Search RAM";
  design.clientWidth = 400;
  design.clientHeight = 416;
  design.border = forms::BorderStyle::Single;
  design.position = forms::FormPosition::SystemDefault;
  return design;
}

// The statuses a successful read answers; the others tell the player about a press and stay.
bool SaysWhyTheGameWasNotRead(const std::string& status) {
  return status == kNoGameText || status == kGameEndedText || status == kUnreadableText;
}

std::string CountText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " candidate" : " candidates");
}

}  // namespace

TFormSearch::TFormSearch() : Form(SearchFormDesign()) {
  forms::BuildForm(*this, kSearchFormLayout);
  for (const char* name : kSizeNames) ComboBoxSize->Add(name);
  ComboBoxSize->SetItemIndex(0);
  for (const char* name : kComparisonNames) ComboBoxCompare->Add(name);
  ComboBoxCompare->SetItemIndex(0);
  ListViewResults->AddColumn("Address", 110);
  ListViewResults->AddColumn("Previous", 125);
  ListViewResults->AddColumn("Current", 125);
  ListViewResults->onItemText = [this](int item, int column) { return ItemText(item, column); };
  TimerRefresh = &AddTimer("TimerRefresh", kRefreshMilliseconds);
  TimerRefresh->onTimer = [this](forms::Component& sender) { TimerRefreshTimer(sender); };
  TimerRefresh->SetEnabled(true);
}

TFormSearch::~TFormSearch() {
  if (TimerRefresh) TimerRefresh->SetEnabled(false);
}

std::vector<std::string> TFormSearch::LayoutFaults() { return forms::LayoutFaults(kSearchFormLayout); }

ValueKind TFormSearch::ChosenKind() const {
  const int size = ComboBoxSize->ItemIndex();
  return {kSizes[size >= 1 && size <= 2 ? size : 0], CheckBoxSigned->Checked()};
}

Comparison TFormSearch::ChosenComparison() const {
  const int chosen = ComboBoxCompare->ItemIndex();
  return chosen >= 0 && chosen < kComparisonCount ? Comparison(chosen) : Comparison::Equal;
}

bool TFormSearch::Hex() const { return CheckBoxHex->Checked(); }

void TFormSearch::SetStatus(const std::string& text) {
  if (LabelStatus->Text() != text) LabelStatus->SetText(text);
}

bool TFormSearch::ReadGameInto(std::vector<std::uint8_t>& ram) {
  // A game that was being searched and is gone has ended; without one there is nothing to end.
  const char* const gone = search_.Active() ? kGameEndedText : kNoGameText;
  const std::optional<LiveRam> live = LoadLiveRam();
  if (!live) {
    SetStatus(gone);
    return false;
  }
  ram.resize(kMainRamBytes);
  switch (ReadGameMemory(*live, ram)) {
    case GameMemoryRead::Read:
      SetStatus("");
      return true;
    case GameMemoryRead::GameGone:
      SetStatus(gone);
      return false;
    case GameMemoryRead::Unreadable:
      SetStatus(kUnreadableText);
      return false;
  }
  return false;
}

RamSnapshot TFormSearch::ReadGame() {
  std::vector<std::uint8_t> ram;
  if (!ReadGameInto(ram)) return nullptr;
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(ram));
}

const std::vector<std::uint8_t>* TFormSearch::ShownRam() const {
  if (showsRefreshed_) return &refreshed_;
  return search_.CurrentSnapshot().get();
}

std::optional<SearchFilter> TFormSearch::ChosenFilter(ValueKind kind) {
  SearchFilter filter{ChosenComparison(), 0};
  if (!TakesValue(filter.comparison)) return filter;
  const std::optional<std::uint32_t> value = ParseSearchValue(EditValue->Text(), kind, Hex());
  if (!value) {
    SetStatus(kNeedsValueText);
    return std::nullopt;
  }
  filter.value = *value;
  return filter;
}

void TFormSearch::ButtonNewSearchClick(forms::Component&) {
  const ValueKind kind = ChosenKind();
  // A typed value narrows at once; a change needs a second snapshot, and without a value every
  // aligned address is a candidate.
  const Comparison comparison = ChosenComparison();
  const bool comparesValue = TakesValue(comparison) && comparison != Comparison::IncreasedBy &&
                             comparison != Comparison::DecreasedBy;
  std::optional<SearchFilter> first;
  if (comparesValue && !TrimControls(EditValue->Text()).empty()) {
    first = ChosenFilter(kind);
    if (!first) return;
  }
  const RamSnapshot ram = ReadGame();
  if (!ram) return;
  search_.Start(ram, kind, first);
  ShowResults();
}

void TFormSearch::ButtonNextClick(forms::Component&) {
  if (!search_.Active()) {
    SetStatus(kNoSearchText);
    return;
  }
  const std::optional<SearchFilter> filter = ChosenFilter(search_.Kind());
  if (!filter) return;
  const RamSnapshot ram = ReadGame();
  if (!ram) return;
  search_.Next(ram, *filter);
  ShowResults();
}

void TFormSearch::ButtonUndoClick(forms::Component&) {
  if (!search_.Undo()) {
    SetStatus(kNothingToUndoText);
    return;
  }
  SetStatus("");
  ShowResults();
}

void TFormSearch::ButtonAddCodeClick(forms::Component&) {
  // One more than can be added tells that some were left out.
  const std::vector<int> selected = ListViewResults->SelectedItems(kMaxCodes + 1);
  const std::vector<std::uint8_t>* shown = ShownRam();
  if (selected.empty() || !shown) {
    SetStatus(kNothingSelectedText);
    return;
  }
  const ValueKind kind = search_.Kind();
  std::vector<std::string> lines = {kAddedCodeDescription};
  std::size_t added = 0;
  // No more lines than "Send" can take in one block.
  for (const int item : selected) {
    const std::uint32_t offset = search_.CandidateAt(std::size_t(item));
    const std::vector<std::string> code = CodeLinesForValue(offset, kind, ValueAt(*shown, kind, offset));
    if (lines.size() - 1 + code.size() > std::size_t(kMaxCodes)) break;
    lines.insert(lines.end(), code.begin(), code.end());
    ++added;
  }
  SetStatus(added < selected.size() ? kTooManySelectedText : "");
  if (onAddCode) onAddCode(lines);
}

void TFormSearch::CheckBoxHexClick(forms::Component&) { ListViewResults->RedrawItems(); }

void TFormSearch::TimerRefreshTimer(forms::Component&) {
  const std::size_t count = search_.CandidateCount();
  if (!Visible() || count == 0 || count > kMostRefreshedCandidates) return;
  const std::string status = LabelStatus->Text();
  if (!ReadGameInto(refreshed_)) return;
  // A refresh happens without a press: what the last press went wrong with stays readable.
  if (!SaysWhyTheGameWasNotRead(status)) SetStatus(status);
  showsRefreshed_ = true;
  ListViewResults->RedrawItems();
}

void TFormSearch::ShowResults() {
  showsRefreshed_ = false;
  // After an undo past a new search the boxes show the size the candidates have again.
  const ValueKind kind = search_.Kind();
  const auto size = std::find(std::begin(kSizes), std::end(kSizes), kind.size);
  ComboBoxSize->SetItemIndex(int(size - std::begin(kSizes)));
  if (CheckBoxSigned->Checked() != kind.isSigned) CheckBoxSigned->SetChecked(kind.isSigned);
  const std::size_t count = search_.CandidateCount();
  LabelCount->SetText(CountText(count));
  ListViewResults->SetItemCount(int(count));
  ListViewResults->RedrawItems();
}

std::string TFormSearch::ItemText(int item, int column) const {
  if (item < 0 || std::size_t(item) >= search_.CandidateCount()) return std::string();
  const std::uint32_t offset = search_.CandidateAt(std::size_t(item));
  const ValueKind kind = search_.Kind();
  switch (column) {
    case 0:
      return FormatCodeAddress(offset);
    case 1:
      return FormatSearchValue(ValueAt(*search_.PreviousSnapshot(), kind, offset), kind, Hex());
    case 2:
      if (const std::vector<std::uint8_t>* shown = ShownRam())
        return FormatSearchValue(ValueAt(*shown, kind, offset), kind, Hex());
      return std::string();
    default:
      return std::string();
  }
}

}  // namespace brisvane
