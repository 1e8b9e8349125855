#include "browser/RamSearch.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <utility>

#include "browser/HeldCodes.h"
#include "browser/SearchKernels.h"
#include "browser/SearchRules.h"
#include "shared/AsciiText.h"
#include "shared/CodeText.h"
#include "shared/LittleEndian.h"

namespace brisvane {

namespace {

constexpr std::uint32_t kBitsPerWord = 32;
constexpr std::size_t kWordsPerCount = 4;  // one count of the bits before, per four words

std::uint32_t SizeBytes(ValueKind kind) { return std::uint32_t(kind.size); }

std::uint32_t SizeMask(ValueKind kind) {
  return kind.size == ValueSize::Bits32 ? 0xFFFFFFFFu : (1u << (8 * SizeBytes(kind))) - 1;
}

std::size_t ValueCount(std::uint32_t ramBytes, ValueKind kind) { return ramBytes / SizeBytes(kind); }

// Whole groups of four words, the last ones empty where the values run out.
std::size_t WordCount(std::uint32_t ramBytes, ValueKind kind) {
  const std::size_t words = ValueCount(ramBytes, kind) / kBitsPerWord;
  return (words + kWordsPerCount - 1) / kWordsPerCount * kWordsPerCount;
}

// A step keeps the list of its candidates once it holds no more than one in 64 of the values: a
// step then reads a few scattered values instead of passing over the whole bit set.
std::size_t MostListed(std::uint32_t ramBytes, ValueKind kind) { return ValueCount(ramBytes, kind) / 64; }

// The value at an offset the caller has checked, its bits zero-extended.
std::uint32_t BitsAt(const std::uint8_t* ram, ValueKind kind, std::uint32_t offset) {
  switch (kind.size) {
    case ValueSize::Bits8: return ram[offset];
    case ValueSize::Bits16: return LoadLittleEndian<std::uint16_t>(ram + offset);
    case ValueSize::Bits32: return LoadLittleEndian<std::uint32_t>(ram + offset);
  }
  return 0;
}

// How many candidates ahead a listed step asks for the value it will compare: the reads of RAM,
// one scattered line each, then overlap instead of waiting one after the other.
constexpr std::size_t kReadAhead = 32;

// The listed candidates through the rule, each compared with the value it held at the last step
// when the rule looks at a change. Every candidate is written and the next one overwrites it
// unless it passed, so keeping or not is no branch to guess.
template <typename Word, bool kLooksAtChange, typename Rule>
std::size_t KeepPassingListed(const std::uint8_t* current, const std::uint32_t* offsets, const std::uint32_t* values,
                              std::size_t count, std::uint32_t* keptOffsets, std::uint32_t* keptValues, Rule rule,
                              Word value, Word second) {
  using Bits = std::make_unsigned_t<Word>;
  std::size_t kept = 0;
  const auto keep = [&](std::size_t k) {
    const std::uint32_t offset = offsets[k];
    const Bits is = LoadLittleEndian<Bits>(current + offset);
    Word was = Word(is);
    if constexpr (kLooksAtChange) was = Word(Bits(values[k]));
    const bool passes = rule(was, Word(is), value, second);
    keptOffsets[kept] = offset;
    keptValues[kept] = is;
    kept += passes;
  };
  std::size_t k = 0;
  for (; k + kReadAhead < count; ++k) {
    __builtin_prefetch(current + offsets[k + kReadAhead]);
    keep(k);
  }
  for (; k < count; ++k) keep(k);
  return kept;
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

bool TakesSecondValue(Comparison comparison) { return RuleOf(comparison).takesSecondValue; }

RamSearch::RamSearch(std::uint32_t ramBytes) : ramBytes_(ramBytes - ramBytes % 256) {}

bool RamSearch::Fits(const RamSnapshot& snapshot) const {
  return snapshot && snapshot->size() == ramBytes_;
}

RamSearch::Step& RamSearch::NextSlot() {
  if (size_ == steps_.size()) {
    oldest_ = (oldest_ + 1) % steps_.size();
    --size_;
  }
  return steps_[(oldest_ + size_) % steps_.size()];
}

const RamSearch::Step& RamSearch::Last() const { return steps_[(oldest_ + size_ - 1) % steps_.size()]; }

namespace {

// The offsets and values of the `count` candidates of a bit set whose counts before each group of
// four words are filled. Few groups and fewer words hold a candidate: those that do are gathered
// first, with no branch, for a branch on each would be guessed wrong at almost every candidate.
void ListCandidates(const std::vector<std::uint32_t>& words, const std::vector<std::uint32_t>& countBefore,
                    std::size_t count, const std::uint8_t* current, ValueKind kind,
                    std::vector<std::uint32_t>& offsets, std::vector<std::uint32_t>& values) {
  if (offsets.size() < count) offsets.resize(count);
  if (values.size() < count) values.resize(count);
  constexpr std::size_t kGathered = 1024;
  std::uint32_t groups[kGathered / kWordsPerCount];
  std::uint32_t holding[kGathered];
  std::size_t listed = 0;
  for (std::size_t from = 0; from < words.size(); from += kGathered) {
    const std::size_t to = std::min(words.size(), from + kGathered);
    std::size_t held = 0;
    for (std::size_t w = from; w < to; w += kWordsPerCount) {
      const std::size_t group = w / kWordsPerCount;
      const std::size_t after = group + 1 < countBefore.size() ? countBefore[group + 1] : count;
      groups[held] = std::uint32_t(w);
      held += after != countBefore[group];
    }
    // Then the halves of those groups that hold one, two words each, written down the same way.
    std::size_t holdingCount = 0;
    for (std::size_t k = 0; k < held; ++k) {
      for (std::size_t w = groups[k]; w < groups[k] + kWordsPerCount; w += 2) {
        holding[holdingCount] = std::uint32_t(w);
        holdingCount += (words[w] | words[w + 1]) != 0;
      }
    }
    for (std::size_t k = 0; k < holdingCount; ++k) {
      const std::size_t w = holding[k];
      const std::uint64_t pair = std::uint64_t(words[w + 1]) << kBitsPerWord | words[w];
      for (std::uint64_t bits = pair; bits != 0; bits &= bits - 1) {
        const std::uint32_t offset = std::uint32_t((w * kBitsPerWord + std::uint32_t(__builtin_ctzll(bits))) * SizeBytes(kind));
        offsets[listed] = offset;
        values[listed] = BitsAt(current, kind, offset);
        ++listed;
      }
    }
  }
}

// The words' bits of values first .. end - 1 set, all others clear.
void SetSpan(std::vector<std::uint32_t>& words, std::size_t first, std::size_t end) {
  const auto low = [](std::size_t bits) { return bits == 0 ? 0u : ~std::uint32_t(0) >> (kBitsPerWord - bits); };
  std::fill(words.begin(), words.end(), 0u);
  const std::size_t firstWord = first / kBitsPerWord, endWord = end / kBitsPerWord;
  if (firstWord == endWord) {
    words[firstWord] = low(end % kBitsPerWord) & ~low(first % kBitsPerWord);
    return;
  }
  words[firstWord] = ~low(first % kBitsPerWord);
  std::fill(words.begin() + std::ptrdiff_t(firstWord) + 1, words.begin() + std::ptrdiff_t(endWord), ~std::uint32_t(0));
  if (end % kBitsPerWord != 0) words[endWord] = low(end % kBitsPerWord);
}

}  // namespace

RamSearch::ValueSpan RamSearch::SpanOf(AddressRange range, ValueKind kind) const {
  const std::uint64_t size = SizeBytes(kind);
  const std::uint64_t to = std::min<std::uint64_t>(range.to, ramBytes_ - 1);
  if (range.from > to) return {0, 0};
  // The first value starts at or after `from`; the last one ends at or before `to`.
  return {std::size_t((range.from + size - 1) / size), std::size_t((to + 1) / size)};
}

RamSearch::Step& RamSearch::Begin(const RamSnapshot& snapshot, ValueKind kind, GameOrigin origin, AddressRange range,
                                  ValueSpan span) {
  Step& step = NextSlot();
  const std::size_t words = WordCount(ramBytes_, kind);
  step.words.resize(words);
  step.countBefore.resize(words / kWordsPerCount);
  SetSpan(step.words, span.first, span.end);
  step.kind = kind;
  step.origin = origin;
  step.range = {range.from, std::min(range.to, ramBytes_ - 1)};
  step.listed = false;
  step.previous = snapshot;
  step.current = snapshot;
  return step;
}

void RamSearch::Settle(Step& step) {
  std::size_t count = 0;
  for (std::size_t w = 0; w < step.words.size(); w += kWordsPerCount) {
    step.countBefore[w / kWordsPerCount] = std::uint32_t(count);
    for (std::size_t k = w; k < w + kWordsPerCount; ++k) count += std::bitset<kBitsPerWord>(step.words[k]).count();
  }
  step.count = count;
  const std::size_t most = MostListed(ramBytes_, step.kind);
  step.listed = count <= most;
  if (!step.listed) return;
  ListCandidates(step.words, step.countBefore, count, step.current->data(), step.kind, step.offsets, step.values);
}

SearchOutcome RamSearch::Start(RamSnapshot snapshot, ValueKind kind, std::optional<SearchFilter> first,
                               GameOrigin origin, AddressRange range) {
  if (!Fits(snapshot)) return {SearchRefusal::WrongRamSize};
  if (first && !RuleOf(first->comparison).startsSearch) return {SearchRefusal::CannotStartWith};
  const ValueSpan span = SpanOf(range, kind);
  if (span.first >= span.end) return {SearchRefusal::EmptyRange};
  Step& step = Begin(snapshot, kind, origin, range, span);
  if (first) {
    const std::uint8_t* const ram = snapshot->data();
    const std::size_t most = MostListed(ramBytes_, kind);
    step.count = KeepPassing(kind, *first, {ram, ram, step.words.data(), step.words.data(), step.countBefore.data(), ValueCount(ramBytes_, kind) / kBitsPerWord}, 0);
    step.listed = step.count <= most;
    if (step.listed) ListCandidates(step.words, step.countBefore, step.count, ram, kind, step.offsets, step.values);
  } else {
    Settle(step);
  }
  ++size_;
  return {};
}

SearchOutcome RamSearch::Restore(RamSnapshot snapshot, ValueKind kind, const std::vector<std::uint32_t>& bits,
                                 GameOrigin origin, AddressRange range) {
  if (!Fits(snapshot)) return {SearchRefusal::WrongRamSize};
  if (bits.size() != ValueCount(ramBytes_, kind) / kBitsPerWord) return {SearchRefusal::WrongCandidates};
  const ValueSpan span = SpanOf(range, kind);
  if (span.first >= span.end) return {SearchRefusal::EmptyRange};
  Step& step = Begin(snapshot, kind, origin, range, span);
  for (std::size_t w = 0; w < bits.size(); ++w) step.words[w] &= bits[w];
  Settle(step);
  ++size_;
  return {};
}

SearchOutcome RamSearch::Next(RamSnapshot snapshot, SearchFilter filter, GameOrigin origin) {
  if (!Active()) return {SearchRefusal::NoSearch};
  if (!Fits(snapshot)) return {SearchRefusal::WrongRamSize};
  if (origin != Last().origin) return {SearchRefusal::OtherGame};
  // The ring's oldest slot may be the one reused: the last step is never it.
  const std::size_t last = (oldest_ + size_ - 1) % steps_.size();
  Step& step = NextSlot();
  const Step& from = steps_[last];
  const ValueKind kind = from.kind;
  const std::uint8_t* const previous = from.current->data();
  const std::uint8_t* const current = snapshot->data();
  const bool looksAtChange = !RuleOf(filter.comparison).startsSearch;
  step.listed = from.listed;
  if (from.listed) {
    // A list only ever grows: the step's count says how much of it holds candidates.
    if (step.offsets.size() < from.count) step.offsets.resize(from.count);
    if (step.values.size() < from.count) step.values.resize(from.count);
    search_rules::WithFilter(kind, filter, [&](auto word, auto rule, auto value, auto second) {
      using Word = decltype(word);
      step.count = looksAtChange
                       ? KeepPassingListed<Word, true>(current, from.offsets.data(), from.values.data(), from.count,
                                                       step.offsets.data(), step.values.data(), rule, value, second)
                       : KeepPassingListed<Word, false>(current, from.offsets.data(), from.values.data(), from.count,
                                                        step.offsets.data(), step.values.data(), rule, value, second);
    });
  } else {
    step.words.resize(from.words.size());
    step.countBefore.resize(from.countBefore.size());
    const std::size_t words = ValueCount(ramBytes_, kind) / kBitsPerWord;
    std::fill(step.words.begin() + std::ptrdiff_t(words), step.words.end(), 0u);
    const std::size_t most = MostListed(ramBytes_, kind);
    step.count = KeepPassing(kind, filter, {previous, current, from.words.data(), step.words.data(), step.countBefore.data(), words}, 0);
    step.listed = step.count <= most;
    if (step.listed) ListCandidates(step.words, step.countBefore, step.count, current, kind, step.offsets, step.values);
  }
  step.kind = kind;
  step.origin = origin;
  step.range = from.range;
  step.previous = from.current;
  step.current = std::move(snapshot);
  ++size_;
  return {};
}

bool RamSearch::Undo() {
  if (size_ < 2) return false;
  --size_;
  return true;
}

ValueKind RamSearch::Kind() const { return Active() ? Last().kind : ValueKind{}; }

GameOrigin RamSearch::Origin() const { return Active() ? Last().origin : GameOrigin{}; }

std::size_t RamSearch::CandidateCount() const { return Active() ? Last().count : 0; }

std::uint32_t RamSearch::CandidateAt(std::size_t index) const {
  if (index >= CandidateCount()) return 0;
  const Step& step = Last();
  if (step.listed) return step.offsets[index];
  // The last group whose preceding count is at most index holds the candidate.
  const auto after = std::upper_bound(step.countBefore.begin(), step.countBefore.end(), index);
  std::size_t w = std::size_t(after - step.countBefore.begin() - 1) * kWordsPerCount;
  std::size_t skip = index - step.countBefore[w / kWordsPerCount];
  for (;; ++w) {
    const std::size_t inWord = std::bitset<kBitsPerWord>(step.words[w]).count();
    if (skip < inWord) break;
    skip -= inWord;
  }
  std::uint32_t word = step.words[w];
  for (; skip > 0; --skip) word &= word - 1;
  return std::uint32_t((w * kBitsPerWord + std::uint32_t(__builtin_ctz(word))) * SizeBytes(step.kind));
}

std::vector<std::uint32_t> RamSearch::CandidateBits() const {
  if (!Active()) return {};
  const Step& step = Last();
  const std::size_t words = ValueCount(ramBytes_, step.kind) / kBitsPerWord;
  if (!step.listed) return std::vector<std::uint32_t>(step.words.begin(), step.words.begin() + std::ptrdiff_t(words));
  std::vector<std::uint32_t> bits(words);
  for (std::size_t k = 0; k < step.count; ++k) {
    const std::uint32_t value = step.offsets[k] / SizeBytes(step.kind);
    bits[value / kBitsPerWord] |= 1u << (value % kBitsPerWord);
  }
  return bits;
}

AddressRange RamSearch::Range() const { return Active() ? Last().range : AddressRange{0, ramBytes_ - 1}; }

const RamSnapshot& RamSearch::CurrentSnapshot() const {
  static const RamSnapshot kNone;
  return Active() ? Last().current : kNone;
}

const RamSnapshot& RamSearch::PreviousSnapshot() const {
  static const RamSnapshot kNone;
  return Active() ? Last().previous : kNone;
}

std::uint32_t ValueAt(const std::vector<std::uint8_t>& ram, ValueKind kind, std::uint32_t offset) {
  const std::uint32_t bytes = SizeBytes(kind);
  if (ram.size() < bytes || offset > ram.size() - bytes) return 0;
  return BitsAt(ram.data(), kind, offset);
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

std::optional<std::uint32_t> ParseRamAddress(std::string_view text, std::uint32_t ramBytes) {
  text = TrimControls(text);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t address = 0;
  for (const char c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    address = address << 4 | std::uint32_t(digit);
  }
  if (address >= kRamCodeBase) address -= kRamCodeBase;
  if (address >= ramBytes) return std::nullopt;
  return address;
}

std::vector<std::string> CodeLinesForValue(std::uint32_t offset, ValueKind kind, std::uint32_t bits) {
  std::vector<std::string> lines;
  for (const WritePair& pair : WritePairsForValue(offset, kind, bits)) lines.push_back(FormatCodeLine(pair.address, pair.value));
  return lines;
}

}  // namespace brisvane
