#include "browser/RamSearch.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <utility>

#include "browser/HeldCodes.h"
#include "browser/SearchLanes.h"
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

using search_lanes::And;
using search_lanes::Eq;
using search_lanes::Greater;
using search_lanes::Minus;
using search_lanes::Not;
using search_lanes::Or;

// Each comparison once, as a rule over (was, is, value, second), for single values and for lanes.
template <typename Apply>
void WithRule(Comparison comparison, Apply apply) {
  switch (comparison) {
    case Comparison::Equal: return apply([](auto, auto is, auto value, auto) { return Eq(is, value); });
    case Comparison::NotEqual: return apply([](auto, auto is, auto value, auto) { return Not(Eq(is, value)); });
    case Comparison::Less: return apply([](auto, auto is, auto value, auto) { return Greater(value, is); });
    case Comparison::Greater: return apply([](auto, auto is, auto value, auto) { return Greater(is, value); });
    case Comparison::LessOrEqual:
      return apply([](auto, auto is, auto value, auto) { return Not(Greater(is, value)); });
    case Comparison::GreaterOrEqual:
      return apply([](auto, auto is, auto value, auto) { return Not(Greater(value, is)); });
    // The two ends come ordered (Operands), both included.
    case Comparison::Between:
      return apply([](auto, auto is, auto low, auto high) { return And(Not(Greater(low, is)), Not(Greater(is, high))); });
    case Comparison::Changed: return apply([](auto was, auto is, auto, auto) { return Not(Eq(is, was)); });
    case Comparison::Unchanged: return apply([](auto was, auto is, auto, auto) { return Eq(is, was); });
    case Comparison::Increased: return apply([](auto was, auto is, auto, auto) { return Greater(is, was); });
    case Comparison::Decreased: return apply([](auto was, auto is, auto, auto) { return Greater(was, is); });
    // Steps wrap around as the game's own arithmetic does, whatever the signedness.
    case Comparison::IncreasedBy:
      return apply([](auto was, auto is, auto by, auto) { return Eq(Minus(is, was), by); });
    case Comparison::DecreasedBy:
      return apply([](auto was, auto is, auto by, auto) { return Eq(Minus(was, is), by); });
    case Comparison::ChangedBy:
      return apply([](auto was, auto is, auto by, auto) { return Or(Eq(Minus(is, was), by), Eq(Minus(was, is), by)); });
  }
}

// The filter's value and second value as Words; Between's two ends in order, so that a player who
// types the larger one first finds the same values.
template <typename Word>
std::pair<Word, Word> Operands(const SearchFilter& filter) {
  const Word value = Word(filter.value);
  if (filter.comparison != Comparison::Between) return {value, value};
  const Word second = Word(filter.second);
  return second < value ? std::pair{second, value} : std::pair{value, second};
}

// The Word that holds a value of the kind, signed or not, handed to `apply` as a typed zero.
template <typename Apply>
void WithWord(ValueKind kind, Apply apply) {
  switch (kind.size) {
    case ValueSize::Bits8: return kind.isSigned ? apply(std::int8_t()) : apply(std::uint8_t());
    case ValueSize::Bits16: return kind.isSigned ? apply(std::int16_t()) : apply(std::uint16_t());
    case ValueSize::Bits32: return kind.isSigned ? apply(std::int32_t()) : apply(std::uint32_t());
  }
}

// The bit set through the rule, 32 values a word, four words at a time: groups without a
// candidate are passed over unread. `in` and `out` may be the same words. The last group of a
// small RAM may hold padding: its words go one by one, and the empty ones unread. Fills the counts
// before each group of four words, hands each group that keeps a candidate to `kept(w)` and returns
// the candidates kept.
template <typename Word, typename Rule, typename Kept>
std::size_t KeepPassingWords(const std::uint8_t* previous, const std::uint8_t* current, const std::uint32_t* in,
                             std::uint32_t* out, std::uint32_t* countBefore, std::size_t words, Rule rule,
                             Word value, Word second, Kept kept) {
  std::size_t count = 0;
  constexpr std::size_t kWordBytes = kBitsPerWord * sizeof(Word);
  for (std::size_t w = 0; w < words; w += kWordsPerCount) {
    countBefore[w / kWordsPerCount] = std::uint32_t(count);
    const std::size_t first = w * kWordBytes;
    if (in[w + kWordsPerCount - 1] != 0 || w + kWordsPerCount < words) {
      const std::uint32_t inGroup =
          search_lanes::KeepPassing4<Word>(previous + first, current + first, in + w, out + w, rule, value, second);
      count += inGroup;
      if (inGroup != 0) kept(w);
      continue;
    }
    for (std::size_t k = w; k < w + kWordsPerCount; ++k) {
      const std::size_t at = k * kWordBytes;
      out[k] = in[k] == 0 ? 0
                          : in[k] & (search_lanes::PassBits16<Word>(previous + at, current + at, rule, value, second) |
                                     search_lanes::PassBits16<Word>(previous + at + kWordBytes / 2,
                                                                    current + at + kWordBytes / 2, rule, value, second)
                                         << 16);
      count += std::bitset<kBitsPerWord>(out[k]).count();
    }
    kept(w);
  }
  return count;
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

// While a dense step's pass still finds few candidates, it lists them as it goes, each value read
// from the snapshot lines the pass has just read; past as many as a list holds, it stops.
class CandidateLister {
 public:
  CandidateLister(std::vector<std::uint32_t>& offsets, std::vector<std::uint32_t>& values, std::size_t most,
                  const std::uint32_t* words, const std::uint8_t* current, ValueKind kind)
      : offsets_(offsets), values_(values), most_(most), words_(words), current_(current), kind_(kind) {
    if (offsets_.size() < most_) offsets_.resize(most_);
    if (values_.size() < most_) values_.resize(most_);
  }

  void Group(std::size_t first) {
    for (std::size_t w = first; w < first + kWordsPerCount && listed_ <= most_; ++w) {
      for (std::uint32_t word = words_[w]; word != 0; word &= word - 1) {
        if (listed_ == most_) {
          listed_ = most_ + 1;  // more than a list holds: the step stays a bit set
          return;
        }
        const std::uint32_t offset = std::uint32_t((w * kBitsPerWord + std::uint32_t(__builtin_ctz(word))) * SizeBytes(kind_));
        offsets_[listed_] = offset;
        values_[listed_] = BitsAt(current_, kind_, offset);
        ++listed_;
      }
    }
  }

 private:
  std::vector<std::uint32_t>& offsets_;
  std::vector<std::uint32_t>& values_;
  std::size_t most_;
  const std::uint32_t* words_;
  const std::uint8_t* current_;
  ValueKind kind_;
  std::size_t listed_ = 0;
};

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
  CandidateLister lister(step.offsets, step.values, most, step.words.data(), step.current->data(), step.kind);
  for (std::size_t w = 0; w < step.words.size(); w += kWordsPerCount) lister.Group(w);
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
    CandidateLister lister(step.offsets, step.values, most, step.words.data(), ram, kind);
    WithWord(kind, [&](auto word) {
      using Word = decltype(word);
      const std::pair<Word, Word> operands = Operands<Word>(*first);
      const Word value = operands.first, second = operands.second;
      WithRule(first->comparison, [&](auto rule) {
        step.count = KeepPassingWords<Word>(ram, ram, step.words.data(), step.words.data(), step.countBefore.data(),
                                            step.words.size(), rule, value, second,
                                            [&](std::size_t w) { lister.Group(w); });
      });
    });
    step.listed = step.count <= most;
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
  // A list only ever grows: the step's count says how much of it holds candidates.
  if (from.listed) {
    if (step.offsets.size() < from.count) step.offsets.resize(from.count);
    if (step.values.size() < from.count) step.values.resize(from.count);
  } else {
    step.words.resize(from.words.size());
    step.countBefore.resize(from.countBefore.size());
  }
  WithWord(kind, [&](auto word) {
    using Word = decltype(word);
    const std::pair<Word, Word> operands = Operands<Word>(filter);
    const Word value = operands.first, second = operands.second;
    WithRule(filter.comparison, [&](auto rule) {
      if (from.listed) {
        step.count = looksAtChange
                         ? KeepPassingListed<Word, true>(current, from.offsets.data(), from.values.data(), from.count,
                                                         step.offsets.data(), step.values.data(), rule, value, second)
                         : KeepPassingListed<Word, false>(current, from.offsets.data(), from.values.data(), from.count,
                                                          step.offsets.data(), step.values.data(), rule, value, second);
      } else {
        CandidateLister lister(step.offsets, step.values, MostListed(ramBytes_, kind), step.words.data(), current,
                               kind);
        step.count = KeepPassingWords<Word>(previous, current, from.words.data(), step.words.data(),
                                            step.countBefore.data(), step.words.size(), rule, value, second,
                                            [&](std::size_t w) { lister.Group(w); });
        step.listed = step.count <= MostListed(ramBytes_, kind);
      }
    });
  });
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
