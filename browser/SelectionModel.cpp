#include "SelectionModel.h"

#include <algorithm>

#include "CodeListGrammar.h"

namespace brisvane {

namespace {

constexpr int kViewMargin = 2;
constexpr int kCheckMarkWidth = 32;

std::int32_t ClampedLine(std::int32_t line, std::size_t lineCount) {
  return std::clamp<std::int64_t>(line, 0, std::int64_t(lineCount));
}

void AppendLines(const std::vector<std::string>& document, std::int32_t from, std::int32_t to,
                 std::vector<std::string>& lines) {
  from = ClampedLine(from, document.size());
  to = ClampedLine(to, document.size());
  for (std::int32_t i = from; i < to; ++i) lines.push_back(document[std::size_t(i)]);
}

}  // namespace

SelectionView ComputeSelectionView(const std::vector<std::string>& document) {
  SelectionView view;
  std::vector<std::int32_t> descriptionLines;
  bool titleSeen = false;
  for (std::size_t i = 0; i < document.size(); ++i) {
    if (descriptionLines.size() == std::size_t(kMaxEntries)) break;
    const std::string& line = document[i];
    if (!IsQuoteLine(line)) continue;
    if (!titleSeen) {
      view.title = QuoteCaption(line);
      titleSeen = true;
      continue;
    }
    view.entries.push_back({std::string(QuoteCaption(line)), !HoldsOffMarker(line)});
    descriptionLines.push_back(std::int32_t(i));
  }
  if (!titleSeen) {
    view.EntryTable = {-1};
    return view;
  }
  view.EntryTable.reserve(descriptionLines.size() + 2);
  view.EntryTable.push_back(std::int32_t(descriptionLines.size()));
  view.EntryTable.insert(view.EntryTable.end(), descriptionLines.begin(), descriptionLines.end());
  view.EntryTable.push_back(std::int32_t(document.size()));
  return view;
}

int EntryCount(const std::vector<std::int32_t>& entryTable) {
  if (entryTable.size() < 3) return 0;
  const std::int64_t room = std::int64_t(entryTable.size()) - 2;
  return int(std::clamp<std::int64_t>(entryTable[0], 0, std::min<std::int64_t>(room, kMaxEntries)));
}

std::optional<std::vector<std::string>> AssembleMemo(const std::vector<std::string>& document,
                                                     const std::vector<std::int32_t>& entryTable,
                                                     const std::vector<bool>& checked) {
  const int count = EntryCount(entryTable);
  if (count < 1) return std::nullopt;
  std::vector<std::string> lines;
  AppendLines(document, 0, entryTable[1], lines);
  for (int k = 1; k <= count; ++k) {
    const std::size_t slot = std::size_t(k - 1);
    if (slot < checked.size() && checked[slot]) {
      AppendLines(document, entryTable[k], entryTable[k + 1], lines);
    }
  }
  if (lines.empty() || !HoldsEndMarker(lines.back())) lines.emplace_back(kMemoEndLine);
  return lines;
}

std::vector<bool> InitialChecks(const SelectionView& view) {
  std::vector<bool> checked;
  checked.reserve(view.entries.size());
  for (const SelectionEntry& entry : view.entries) checked.push_back(entry.checked);
  return checked;
}

bool SelectionModel::Checked(int slot) const {
  return slot >= 0 && slot < Count() && checked_[std::size_t(slot)];
}

void SelectionModel::SetChecked(int slot, bool checked) {
  if (slot >= 0 && slot < Count()) checked_[std::size_t(slot)] = checked;
}

std::string ShownText(std::string_view line) {
  std::string shown(line);
  std::replace(shown.begin(), shown.end(), '\0', ' ');
  return shown;
}

std::vector<std::string> ShownLines(const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  shown.reserve(lines.size());
  for (const std::string& line : lines) shown.push_back(ShownText(line));
  return shown;
}

ViewLayout LayOutSelectionView(bool hasTitle, TextExtent titleExtent,
                               const std::vector<TextExtent>& captionExtents) {
  ViewLayout layout;
  int top = kViewMargin;
  if (hasTitle) {
    layout.title = {kViewMargin, top, titleExtent.width};
    top += titleExtent.height + kViewMargin;
  }
  layout.checkBoxes.reserve(captionExtents.size());
  for (const TextExtent& extent : captionExtents) {
    layout.checkBoxes.push_back({kViewMargin, top, extent.width + kCheckMarkWidth});
    top += extent.height + kViewMargin;
  }
  return layout;
}

}  // namespace brisvane
