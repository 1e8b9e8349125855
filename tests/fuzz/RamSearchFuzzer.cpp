// Any sequence of searches (over any address range), steps, undos and searches taken up again from
// their candidate bits over changing RAM must keep exactly the candidates a plain loop over every
// aligned address keeps, and list them in address order; and every step's pass, taken by each
// kernel over the same snapshots at any alignment, keeps what the plain kernel keeps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "browser/RamSearch.h"
#include "browser/SearchKernels.h"

namespace {

using namespace brisvane;

constexpr std::uint32_t kRam = 1024;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = word << 8 | Byte();
    return word;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::int64_t AsNumber(std::uint32_t bits, ValueKind kind) {
  const int width = 8 * int(kind.size);
  const std::uint64_t mask = width == 32 ? 0xFFFFFFFFull : (1ull << width) - 1;
  const std::int64_t value = std::int64_t(bits & mask);
  if (kind.isSigned && value >= std::int64_t(1) << (width - 1)) return value - (std::int64_t(1) << width);
  return value;
}

bool Passes(ValueKind kind, SearchFilter filter, std::uint32_t wasBits, std::uint32_t isBits) {
  const std::int64_t was = AsNumber(wasBits, kind), is = AsNumber(isBits, kind);
  const std::int64_t value = AsNumber(filter.value, kind), second = AsNumber(filter.second, kind);
  const std::uint64_t mask = kind.size == ValueSize::Bits32 ? 0xFFFFFFFFull : (1ull << (8 * int(kind.size))) - 1;
  switch (filter.comparison) {
    case Comparison::Equal: return is == value;
    case Comparison::NotEqual: return is != value;
    case Comparison::Less: return is < value;
    case Comparison::Greater: return is > value;
    case Comparison::LessOrEqual: return is <= value;
    case Comparison::GreaterOrEqual: return is >= value;
    case Comparison::Between: return value <= second ? value <= is && is <= second : second <= is && is <= value;
    case Comparison::Changed: return is != was;
    case Comparison::Unchanged: return is == was;
    case Comparison::Increased: return is > was;
    case Comparison::Decreased: return is < was;
    case Comparison::IncreasedBy: return ((std::uint64_t(isBits) - wasBits) & mask) == (filter.value & mask);
    case Comparison::DecreasedBy: return ((std::uint64_t(wasBits) - isBits) & mask) == (filter.value & mask);
    case Comparison::ChangedBy:
      return ((std::uint64_t(isBits) - wasBits) & mask) == (filter.value & mask) ||
             ((std::uint64_t(wasBits) - isBits) & mask) == (filter.value & mask);
  }
  std::abort();
}

struct Reference {
  ValueKind kind;
  std::vector<std::uint8_t> current;
  std::vector<bool> candidate;  // one per byte offset; only aligned ones are ever set
};

void Check(const RamSearch& search, const Reference& expected) {
  std::vector<std::uint32_t> offsets;
  for (std::uint32_t offset = 0; offset < kRam; ++offset) {
    if (expected.candidate[offset]) offsets.push_back(offset);
  }
  if (search.CandidateCount() != offsets.size()) std::abort();
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    if (search.CandidateAt(i) != offsets[i]) std::abort();
  }
  if (*search.CurrentSnapshot() != expected.current) std::abort();
}

// The step's pass over the snapshots copied `align` bytes in, from candidates of the input's
// choosing, by each kernel the processor has, against the plain one.
void CheckKernels(ValueKind kind, SearchFilter filter, const std::vector<std::uint8_t>& before,
                  const std::vector<std::uint8_t>& after, std::uint32_t candidates, std::size_t align) {
  // Now and then a few words short of the RAM, so that the last group is cut short.
  const std::size_t words = kRam / std::size_t(kind.size) / 32 - (candidates >> 30);
  std::vector<std::uint8_t> was(align), is(align);
  was.insert(was.end(), before.begin(), before.end());
  is.insert(is.end(), after.begin(), after.end());
  std::vector<std::uint32_t> in(words);
  for (std::size_t w = 0; w < words; ++w) in[w] = candidates >> (w % 30) & 1 ? 0 : candidates ^ std::uint32_t(w * 0x9E3779B9u);
  const auto pass = [&](SearchKernel kernel, std::vector<std::uint32_t>& out, std::vector<std::uint32_t>& countBefore) {
    return KeepPassingWith(kernel, kind, filter, {was.data() + align, is.data() + align, in.data(), out.data(), countBefore.data(), words}, 3);
  };
  std::vector<std::uint32_t> plainOut(words), plainCounts((words + 3) / 4);
  const std::size_t plainCount = pass(SearchKernel::Plain, plainOut, plainCounts);
  for (const SearchKernel kernel : {SearchKernel::Sse2, SearchKernel::Avx2}) {
    std::vector<std::uint32_t> out(words), countBefore((words + 3) / 4);
    if (pass(kernel, out, countBefore) != plainCount || out != plainOut || countBefore != plainCounts) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  RamSearch search(kRam);
  std::vector<Reference> history;
  std::vector<std::uint8_t> ram(kRam);
  for (int op = 0; op < 64 && !input.Empty(); ++op) {
    // The game changes a few bytes between steps, now and then near the end of RAM.
    for (int n = input.Byte() % 8; n > 0; --n) {
      const std::uint32_t at = (std::uint32_t(input.Byte()) << 8 | input.Byte()) % kRam;
      ram[at] = input.Byte();
    }
    const std::uint8_t what = input.Byte();
    const ValueKind kind{ValueSize(1u << (what >> 2 & 3) % 3), (what & 0x10) != 0};
    SearchFilter filter{Comparison(input.Byte() % kComparisonCount), input.Word()};
    filter.second = input.Word();
    const auto snapshot = std::make_shared<const std::vector<std::uint8_t>>(ram);
    switch (what & 3) {
      case 0: {
        const bool filtered = (what & 0x20) != 0;
        // Now and then a range, its ends anywhere, even beyond the RAM or crossed.
        AddressRange range;
        if (what & 0x40) range = {input.Word() % (2 * kRam), input.Word() % (2 * kRam)};
        const std::uint32_t size = std::uint32_t(kind.size);
        const auto inside = [&](std::uint32_t offset) {
          return offset >= range.from && std::uint64_t(offset) + size - 1 <= range.to && offset + size <= kRam;
        };
        bool any = false;
        for (std::uint32_t offset = 0; offset < kRam; offset += size) any = any || inside(offset);
        const SearchOutcome started =
            search.Start(snapshot, kind, filtered ? std::optional<SearchFilter>(filter) : std::nullopt, {}, range);
        // A change cannot be seen in one snapshot: such a start is refused and changes nothing.
        if (filtered && !RuleOf(filter.comparison).startsSearch) {
          if (started.refusal != SearchRefusal::CannotStartWith) std::abort();
          break;
        }
        if (!any) {
          if (started.refusal != SearchRefusal::EmptyRange) std::abort();
          break;
        }
        if (!started) std::abort();
        Reference start{kind, ram, std::vector<bool>(kRam)};
        for (std::uint32_t offset = 0; offset < kRam; offset += size) {
          start.candidate[offset] =
              inside(offset) && (!filtered || Passes(kind, filter, ValueAt(ram, kind, offset), ValueAt(ram, kind, offset)));
        }
        history.push_back(std::move(start));
        // A search taken up again from its bits over its own snapshot is the same search.
        if ((what & 0x80) && search.Restore(search.CurrentSnapshot(), kind, search.CandidateBits())) {
          history.push_back(history.back());
        }
        break;
      }
      case 1:
      case 2: {
        if (!history.empty()) CheckKernels(history.back().kind, filter, history.back().current, ram, input.Word(), what >> 3);
        const bool stepped = bool(search.Next(snapshot, filter));
        if (stepped != !history.empty()) std::abort();
        if (!stepped) break;
        Reference next = history.back();
        for (std::uint32_t offset = 0; offset < kRam; ++offset) {
          if (next.candidate[offset]) {
            next.candidate[offset] = Passes(next.kind, filter, ValueAt(next.current, next.kind, offset), ValueAt(ram, next.kind, offset));
          }
        }
        next.current = ram;
        history.push_back(std::move(next));
        break;
      }
      case 3: {
        const bool reachable = history.size() >= 2 && search.UndoDepth() > 0;
        if (search.Undo() != reachable) std::abort();
        if (reachable) history.pop_back();
        break;
      }
    }
    while (history.size() > kSearchUndoSteps + 1) history.erase(history.begin());
    if (!history.empty()) Check(search, history.back());
  }
  return 0;
}
