#pragma once
// Finding a value in the game's main RAM by narrowing: every aligned address of the chosen size
// starts as a candidate, and each step keeps those whose value passes a comparison between the
// step's snapshot and the one before it. While many remain, candidates are one bit per aligned
// address, so a step over millions of them is one pass over the snapshots and a bit set; once few
// remain, a step walks the list of their offsets alone. Undo keeps whole steps, in a ring whose
// buffers the next steps reuse.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane {

inline constexpr std::uint32_t kMainRamBytes = 0x200000;  // the 2 MiB of PlayStation main RAM
inline constexpr std::uint32_t kRamCodeBase = 0x80000000;  // where a code names RAM offset 0
inline constexpr std::size_t kSearchUndoSteps = 16;

enum class ValueSize : std::uint8_t { Bits8 = 1, Bits16 = 2, Bits32 = 4 };  // bytes per value

struct ValueKind {
  ValueSize size = ValueSize::Bits8;
  bool isSigned = false;
};

enum class Comparison : std::uint8_t {
  Equal,
  NotEqual,
  Less,
  Greater,
  LessOrEqual,
  GreaterOrEqual,
  Changed,
  Unchanged,
  Increased,
  Decreased,
  IncreasedBy,
  DecreasedBy,
};
inline constexpr int kComparisonCount = 12;

// The comparisons that take a typed value; the others only look at the two snapshots.
bool TakesValue(Comparison comparison);

struct SearchFilter {
  Comparison comparison = Comparison::Equal;
  std::uint32_t value = 0;  // the typed value's bits; only those of the value size count
};

using RamSnapshot = std::shared_ptr<const std::vector<std::uint8_t>>;

class RamSearch {
 public:
  // ramBytes: a multiple of 256, so every value size fills whole words of the bit set.
  explicit RamSearch(std::uint32_t ramBytes = kMainRamBytes);

  // A new search over the snapshot: every aligned address, or those that pass first compared with
  // the snapshot itself. Earlier steps stay reachable by Undo. False (nothing changes) when the
  // snapshot is not of the RAM's size.
  bool Start(RamSnapshot snapshot, ValueKind kind, std::optional<SearchFilter> first = std::nullopt);
  // Keeps the candidates that pass from the last snapshot to this one. False without a search or
  // with a snapshot of the wrong size; nothing changes then.
  bool Next(RamSnapshot snapshot, SearchFilter filter);
  // Back to the state before the last Start or Next; false when there is none left.
  bool Undo();

  bool Active() const { return size_ != 0; }
  std::size_t UndoDepth() const { return size_ == 0 ? 0 : size_ - 1; }
  ValueKind Kind() const;
  std::size_t CandidateCount() const;
  // The RAM offset of candidate `index` (0 .. CandidateCount() - 1), in address order.
  std::uint32_t CandidateAt(std::size_t index) const;
  // The step's snapshot, and the one it was compared with (the same one after Start).
  const RamSnapshot& CurrentSnapshot() const;
  const RamSnapshot& PreviousSnapshot() const;

 private:
  struct ListedCandidate {
    std::uint32_t offset;
    std::uint32_t value;  // its bits at the step, zero-extended
  };
  // A step's candidates: a bit per aligned address while many remain; once few do, their offsets
  // in address order with the value each held at the step.
  struct Step {
    ValueKind kind;
    RamSnapshot previous;
    RamSnapshot current;
    bool listed = false;
    std::vector<std::uint32_t> words;        // the bit set, padded with empty words
    std::vector<std::uint32_t> countBefore;  // set bits in the words before each group of four
    std::vector<ListedCandidate> list;
    std::size_t count = 0;
  };
  bool Fits(const RamSnapshot& snapshot) const;
  // The slot the next step is made in; when the ring is full, the oldest step's.
  Step& NextSlot();
  const Step& Last() const;

  std::uint32_t ramBytes_;
  std::array<Step, kSearchUndoSteps + 1> steps_;
  std::size_t oldest_ = 0;
  std::size_t size_ = 0;
};

// A value of the kind at a RAM offset of a snapshot, as its bits zero-extended; 0 outside it.
std::uint32_t ValueAt(const std::vector<std::uint8_t>& ram, ValueKind kind, std::uint32_t offset);

// The value as the results list shows it: hex with all digits of its size, or decimal.
std::string FormatSearchValue(std::uint32_t bits, ValueKind kind, bool hex);

// A typed value: hex digits (an optional 0x), or decimal with a minus sign for signed kinds; it
// must fit the size. Blanks around it are ignored. Nothing for anything else.
std::optional<std::uint32_t> ParseSearchValue(std::string_view text, ValueKind kind, bool hex);

// "8001F000": a RAM offset as a code names it.
std::string FormatCodeAddress(std::uint32_t offset);

// The code lines that hold a value at an offset: 8-bit "30AAAAAA 00VV", 16-bit "80AAAAAA VVVV",
// 32-bit as two 16-bit lines, low half first.
std::vector<std::string> CodeLinesForValue(std::uint32_t offset, ValueKind kind, std::uint32_t bits);

}  // namespace brisvane
