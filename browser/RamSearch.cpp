#include "RamSearch.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <utility>

#include "AsciiText.h"
#include "CodeText.h"
#include "LittleEndian.h"
#include "WriteCodes.h"

namespace brisvane {

namespace {

constexpr std::uint32_t kBitsPerWord = 64;

std::uint32_t SizeBytes(ValueKind kind) { return std::uint32_t(kind.size); }

std::uint32_t SizeMask(ValueKind kind) {
  return kind.size == ValueSize::Bits32 ? 0xFFFFFFFFu : (1u << (8 * SizeBytes(kind))) - 1;
}

// Every candidate word is tested whole, 64 values at a time without a branch per value, so the
// compiler can keep the loop tight; words with no candidate left are passed over.
template <typename Word, typename Test>
void KeepPassing(const std::uint8_t* previous, const std::uint8_t* current,
                 std::vector<std::uint64_t>& candidates, Test test) {
  for (std::size_t w = 0; w < candidates.size(); ++w) {
    const std::uint64_t word = candidates[w];
    if (word == 0) continue;
    const std::size_t first = w * kBitsPerWord * sizeof(Word);
    const std::uint8_t* before = previous + first;
    const std::uint8_t* now = current + first;
    std::uint64_t keep = 0;
    for (std::uint32_t bit = 0; bit < kBitsPerWord; ++bit) {
      const Word was = LoadLittleEndian<Word>(before + bit * sizeof(Word));
      const Word is = LoadLittleEndian<Word>(now + bit * sizeof(Word));
      keep |= std::uint64_t(test(was, is)) << bit;
    }
    candidates[w] = word & keep;
  }
}

template <typename Word>
void Filter(const std::uint8_t* previous, const std::uint8_t* current,
            std::vector<std::uint64_t>& candidates, SearchFilter filter) {
  using Bits = std::make_unsigned_t<Word>;
  const Word value = Word(Bits(filter.value));
  const Bits step = Bits(filter.value);
  switch (filter.comparison) {
    case Comparison::Equal:
      return KeepPassing<Word>(previous, current, candidates, [=](Word, Word is) { return is == value; });
    case Comparison::NotEqual:
      return KeepPassing<Word>(previous, current, candidates, [=](Word, Word is) { return is != value; });
    case Comparison::Less:
      return KeepPassing<Word>(previous, current, candidates, [=](Word, Word is) { return is < value; });
    case Comparison::Greater:
      return KeepPassing<Word>(previous, current, candidates, [=](Word, Word is) { return is > value; });
    case Comparison::LessOrEqual:
      return KeepPassing<Word>(previous, current, candidates, [=](Word, Word is) { return is <= value; });
    case Comparison::GreaterOrEqual:
      return KeepPassing<Word>(previous, current, candidates, [=](Word, Word is) { return is >= value; });
    case Comparison::Changed:
      return KeepPassing<Word>(previous, current, candidates, [](Word was, Word is) { return is != was; });
    case Comparison::Unchanged:
      return KeepPassing<Word>(previous, current, candidates, [](Word was, Word is) { return is == was; });
    case Comparison::Increased:
      return KeepPassing<Word>(previous, current, candidates, [](Word was, Word is) { return is > was; });
    case Comparison::Decreased:
      return KeepPassing<Word>(previous, current, candidates, [](Word was, Word is) { return is < was; });
    // Steps wrap around as the game's own arithmetic does, whatever the signedness.
    case Comparison::IncreasedBy:
      return KeepPassing<Word>(previous, current, candidates,
                               [=](Word was, Word is) { return Bits(Bits(is) - Bits(was)) == step; });
    case Comparison::DecreasedBy:
      return KeepPassing<Word>(previous, current, candidates,
                               [=](Word was, Word is) { return Bits(Bits(was) - Bits(is)) == step; });
  }
}

void FilterAs(ValueKind kind, const std::uint8_t* previous, const std::uint8_t* current,
              std::vector<std::uint64_t>& candidates, SearchFilter filter) {
  switch (kind.size) {
    case ValueSize::Bits8:
      return kind.isSigned ? Filter<std::int8_t>(previous, current, candidates, filter)
                           : Filter<std::uint8_t>(previous, current, candidates, filter);
    case ValueSize::Bits16:
      return kind.isSigned ? Filter<std::int16_t>(previous, current, candidates, filter)
                           : Filter<std::uint16_t>(previous, current, candidates, filter);
    case ValueSize::Bits32:
      return kind.isSigned ? Filter<std::int32_t>(previous, current, candidates, filter)
                           : Filter<std::uint32_t>(previous, current, candidates, filter);
  }
}

std::int64_t SignExtended(std::uint32_t bits, ValueKind kind) {
  const std::uint32_t sizeBits = 8 * SizeBytes(kind);
  const std::int64_t value = bits & SizeMask(kind);
  const std::int64_t half = std::int64_t(1) << (sizeBits - 1);
  return value >= half ? value - 2 * half : value;
}

}  // namespace

const ComparisonRule& RuleOf(Comparison comparison) {
  const int k = int(comparison);
  return kComparisonRules[k >= 0 && k < kComparisonCount ? k : 0];
}

bool TakesValue(Comparison comparison) { return RuleOf(comparison).takesValue; }

RamSearch::RamSearch(std::uint32_t ramBytes) : ramBytes_(ramBytes - ramBytes % 256) {}

bool RamSearch::Fits(const RamSnapshot& snapshot) const {
  return snapshot && snapshot->size() == ramBytes_;
}

SearchOutcome RamSearch::Start(RamSnapshot snapshot, ValueKind kind, std::optional<SearchFilter> first,
                               GameOrigin origin) {
  if (!Fits(snapshot)) return {SearchRefusal::WrongRamSize};
  if (first && !RuleOf(first->comparison).startsSearch) return {SearchRefusal::CannotStartWith};
  Step step;
  step.kind = kind;
  step.origin = origin;
  step.previous = snapshot;
  step.current = snapshot;
  step.candidates.assign(ramBytes_ / SizeBytes(kind) / kBitsPerWord, ~std::uint64_t(0));
  if (first) FilterAs(kind, snapshot->data(), snapshot->data(), step.candidates, *first);
  Push(std::move(step));
  return {};
}

SearchOutcome RamSearch::Next(RamSnapshot snapshot, SearchFilter filter, GameOrigin origin) {
  if (!Active()) return {SearchRefusal::NoSearch};
  if (!Fits(snapshot)) return {SearchRefusal::WrongRamSize};
  const Step& last = steps_.back();
  if (origin != last.origin) return {SearchRefusal::OtherGame};
  Step step;
  step.kind = last.kind;
  step.origin = origin;
  step.previous = last.current;
  step.current = std::move(snapshot);
  step.candidates = last.candidates;
  FilterAs(step.kind, step.previous->data(), step.current->data(), step.candidates, filter);
  Push(std::move(step));
  return {};
}

bool RamSearch::Undo() {
  if (steps_.size() < 2) return false;
  steps_.pop_back();
  return true;
}

void RamSearch::Push(Step step) {
  Index(step);
  steps_.push_back(std::move(step));
  while (steps_.size() > kSearchUndoSteps + 1) steps_.pop_front();
}

void RamSearch::Index(Step& step) {
  step.countBefore.resize(step.candidates.size());
  std::size_t count = 0;
  for (std::size_t w = 0; w < step.candidates.size(); ++w) {
    step.countBefore[w] = std::uint32_t(count);
    count += std::bitset<kBitsPerWord>(step.candidates[w]).count();
  }
  step.count = count;
}

ValueKind RamSearch::Kind() const { return steps_.empty() ? ValueKind{} : steps_.back().kind; }

GameOrigin RamSearch::Origin() const { return steps_.empty() ? GameOrigin{} : steps_.back().origin; }

std::size_t RamSearch::CandidateCount() const { return steps_.empty() ? 0 : steps_.back().count; }

std::uint32_t RamSearch::CandidateAt(std::size_t index) const {
  if (index >= CandidateCount()) return 0;
  const Step& step = steps_.back();
  // The last word whose preceding count is at most index holds the candidate.
  const auto after = std::upper_bound(step.countBefore.begin(), step.countBefore.end(), index);
  const std::size_t w = std::size_t(after - step.countBefore.begin()) - 1;
  std::uint64_t word = step.candidates[w];
  for (std::size_t skip = index - step.countBefore[w]; skip > 0; --skip) word &= word - 1;
  std::uint32_t bit = 0;
  while ((word >> bit & 1) == 0) ++bit;
  return std::uint32_t((w * kBitsPerWord + bit) * SizeBytes(step.kind));
}

const RamSnapshot& RamSearch::CurrentSnapshot() const {
  static const RamSnapshot kNone;
  return steps_.empty() ? kNone : steps_.back().current;
}

const RamSnapshot& RamSearch::PreviousSnapshot() const {
  static const RamSnapshot kNone;
  return steps_.empty() ? kNone : steps_.back().previous;
}

std::uint32_t ValueAt(const std::vector<std::uint8_t>& ram, ValueKind kind, std::uint32_t offset) {
  const std::uint32_t bytes = SizeBytes(kind);
  if (ram.size() < bytes || offset > ram.size() - bytes) return 0;
  switch (kind.size) {
    case ValueSize::Bits8:
      return ram[offset];
    case ValueSize::Bits16:
      return LoadLittleEndian<std::uint16_t>(ram.data() + offset);
    case ValueSize::Bits32:
      return LoadLittleEndian<std::uint32_t>(ram.data() + offset);
  }
  return 0;
}

std::string FormatSearchValue(std::uint32_t bits, ValueKind kind, bool hex) {
  char text[24];
  if (hex) {
    std::snprintf(text, sizeof text, "%0*X", int(2 * SizeBytes(kind)), unsigned(bits & SizeMask(kind)));
  } else if (kind.isSigned) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(SignExtended(bits, kind)));
  } else {
    std::snprintf(text, sizeof text, "%u", unsigned(bits & SizeMask(kind)));
  }
  return text;
}

std::optional<std::uint32_t> ParseSearchValue(std::string_view text, ValueKind kind, bool hex) {
  text = TrimControls(text);
  bool negative = false;
  if (!hex && kind.isSigned && !text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (hex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    const int digit = hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * (hex ? 16 : 10) + std::uint64_t(digit);
  }
  const std::uint64_t mask = SizeMask(kind);
  if (hex || !kind.isSigned) {
    if (magnitude > mask) return std::nullopt;
    return std::uint32_t(magnitude);
  }
  const std::uint64_t half = (mask >> 1) + 1;
  if (negative ? magnitude > half : magnitude >= half) return std::nullopt;
  const std::uint64_t bits = negative ? (~magnitude + 1) & mask : magnitude;
  return std::uint32_t(bits);
}

std::string FormatCodeAddress(std::uint32_t offset) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", unsigned(kRamCodeBase | offset));
  return text;
}

std::vector<std::string> CodeLinesForValue(std::uint32_t offset, ValueKind kind, std::uint32_t bits) {
  constexpr std::uint32_t kWrite8 = std::uint32_t(kWrite8CodeType) << 24;
  constexpr std::uint32_t kWrite16 = std::uint32_t(kWrite16CodeType) << 24;
  const std::uint32_t at = offset & 0x00FFFFFF;
  switch (kind.size) {
    case ValueSize::Bits8:
      return {FormatCodeLine(kWrite8 | at, bits & 0xFF)};
    case ValueSize::Bits16:
      return {FormatCodeLine(kWrite16 | at, bits & 0xFFFF)};
    case ValueSize::Bits32:
      return {FormatCodeLine(kWrite16 | at, bits & 0xFFFF), FormatCodeLine(kWrite16 | (at + 2), bits >> 16)};
  }
  return {};
}

}  // namespace brisvane
