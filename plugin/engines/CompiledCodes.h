#pragma once
// The code block decoded once, whenever it or the engine changes (GPUclose, Reconfigure, the
// dialog's OK), into the list of operations each trigger runs. Offsets are mapped into the 2 MiB
// and checked when the list is made, codes without effect are left out, a test that does not hold
// names the operation the walk goes on with, writes of one width that follow each other form one
// operation, and so do 16-bit writes each guarded by a 16-bit equal test. The engine's decoder is
// the rule (DecodedCode.h); the list is its faster form, and running it does to RAM exactly what
// walking the block code by code as decoded does.
#include <cstdint>

#include "plugin/engines/DecodedCode.h"
#include "plugin/engines/EngineKind.h"
#include "plugin/engines/RegisterStep.h"
#include "plugin/engines/SerialWrite.h"
#include "shared/CodeBlock.h"

namespace brisvane {

enum class OpKind : std::uint8_t {
  End,
  Jump,  // to the operation at word `link`
  // `count` stores, each its offset and value
  Store8,
  Store16,
  Store32,
  // one store of `value` at `offset`, the commonest run
  StoreOne8,
  StoreOne16,
  StoreOne32,
  // the value at `offset` plus `value`, cut to the width
  Add8,
  Add16,
  // when the value at `offset` does not compare so with `value`, the walk goes on at word `link`
  Equal8,
  NotEqual8,
  Less8,
  Greater8,
  Equal16,
  NotEqual16,
  Less16,
  Greater16,
  // `count` 16-bit stores, each made where the 16-bit value at its own tested offset equals its
  // compared value: a 16-bit equal test guarding a 16-bit write, the commonest held cheat
  GuardedStores16,
  Serial,      // the serial run's six words
  CopyInside,  // `count` bytes from `offset` to `value`, both runs inside the 2 MiB
  CopyMapped,  // the same, where a run leaves the 2 MiB: each byte mapped on its own
  // The Extended engine's alone, from here to the end: run by a step of their own.
  Add32,
  SetBits8,  // the value at `offset` OR `value`
  SetBits16,
  SetBits32,
  ClearBits8,  // the value at `offset` AND NOT `value`
  ClearBits16,
  ClearBits32,
  Equal32,
  NotEqual32,
  Less32,
  Greater32,
  StoreIfEqual,           // matches[link]
  RestoringStoreIfEqual,  // matches[link], noted in the run state where it stores
  Toggle,                 // matches[link]: `value` where `expected` stands, `expected` where `value` stands
  Clamp,                  // clamps[link]
  Delay,                  // while runs x 10 / 3 < `value`, the walk goes on at word `link`
  CountRun,               // at the end of a list that holds a delay: one more run
  Register,               // registerSteps[link]
  RegisterTest,           // registerSteps[`step`]; when it does not hold, the walk goes on at word `link`
};

// The list is one run of 32-bit words, each operation with what it needs right after it, so a
// list is only as long as its codes and a run reads its words in order:
//   kind | argument << 8      the argument is `count`, `link` or a table's index, as the kind says
//   offset, value             for a single store, a change at an offset, a test and a copy
//   offset, value, ...        `count` times, for a run of stores
//   tested, compared,         `count` times, for a run of guarded stores
//     offset, value, ...
//   the six words of a SerialRun, for a serial write
//   value                     for a delay
//   step                      for a register test
inline constexpr int kOpKindBits = 8;

inline constexpr std::uint32_t OpHeader(OpKind kind, std::uint32_t argument) {
  return std::uint32_t(kind) | argument << kOpKindBits;
}

inline constexpr OpKind OpKindOf(std::uint32_t header) { return OpKind(header & ((1u << kOpKindBits) - 1)); }
inline constexpr std::uint32_t OpArgument(std::uint32_t header) { return header >> kOpKindBits; }

struct CompiledMatch {
  std::uint32_t offset;  // mapped
  std::uint32_t width;
  std::uint32_t expected;
  std::uint32_t value;
};

struct CompiledClamp {
  std::uint32_t offset;  // mapped
  std::uint32_t width;
  ClampRange range;
};

// What the Extended engine's codes keep from one run of the list to the next: the runs since the
// list was taken (the delay's clock), the cheat registers, and which write-if-equal codes with
// restore have written. A new list starts it afresh; only these changers change it.
class CodeRunState {
 public:
  void Restart() { *this = CodeRunState{}; }
  std::uint32_t Runs() const { return runs_; }
  // Stops where no delay (a 16-bit value x 0.3) can hold any more, so the count never wraps.
  void CountRun() {
    if (runs_ < kRunHorizon) ++runs_;
  }
  CheatRegisters& Registers() { return registers_; }
  void NoteStored(int match) { stored_[match] = true; }
  bool Stored(int match) const { return stored_[match]; }

 private:
  static constexpr std::uint32_t kRunHorizon = 0x10000;
  std::uint32_t runs_ = 0;
  CheatRegisters registers_{};
  bool stored_[kPairCount] = {};
};

// A fixed object: each pair a walk can start a code at gives at most one operation and one jump,
// the longest operation a pair gives is a serial write's, and a list closes with a count of its
// run and its end.
struct CompiledCodes {
  static constexpr int kSerialWords = 6;
  static constexpr int kMostWords = kPairCount * (1 + kSerialWords + 1) + 2;
  // Made by the Extended engine: may hold its operations. Beside the first operations, so a run
  // reads no other line to learn it.
  bool extended = false;
  std::uint32_t words[kMostWords]{};  // all End: a list that does nothing
  CompiledMatch matches[kPairCount]{};
  CompiledClamp clamps[kPairCount]{};
  RegisterStep registerSteps[kPairCount]{};
  int matchCount = 0;
  CodeRunState state;
};

// A list whose first operation ends it: its slot may hold the no-codes routine instead.
inline bool DoesNothing(const CompiledCodes& codes) { return OpKindOf(codes.words[0]) == OpKind::End; }

// What a trigger slot holds: a routine over the RAM base and the decoded codes, always callable.
using CompiledRoutine = void (*)(std::uintptr_t ramBase, CompiledCodes& codes);

// The list made afresh, its run state with it.
void CompileCodeBlock(EngineKind engine, const std::uint8_t* codeBlock, CompiledCodes& compiled);
// A RAM base of 0 does nothing: a slot is always callable, before the base is known too.
void RunCompiledCodes(std::uintptr_t ramBase, CompiledCodes& codes);
// Sits in every slot that must not act.
void RunNoCodes(std::uintptr_t ramBase, CompiledCodes& codes);
// The codes switch off: each write-if-equal with restore that wrote puts its compared value back
// where its own value still stands.
void RestoreSwitchedOffCodes(std::uintptr_t ramBase, CompiledCodes& codes);

}  // namespace brisvane
