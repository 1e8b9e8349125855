#pragma once
// One code of the block as an engine reads it, in terms the engines share: what it does, how many
// pairs it takes, and for a test the pair the walk goes on at when it does not hold. Each engine's
// decoder (StandardDecoder.cpp, ParDecoder.cpp, ExtendedDecoder.cpp) is the one statement of its
// rules; CodeCompiler.cpp turns the decoded codes into the list a trigger runs.
#include <cstdint>

#include "plugin/engines/CodePair.h"
#include "plugin/engines/EngineKind.h"
#include "plugin/engines/RegisterStep.h"
#include "plugin/engines/SerialWrite.h"
#include "shared/CodeBlock.h"

namespace brisvane {

enum class CodeEffect : std::uint8_t {
  Nothing,
  EndWalk,  // a two-pair code whose second pair is missing: the walk ends there
  Store,
  Add,
  Test,
  Serial,
  Copy,
  // The Extended engine's alone.
  SetBits,       // the value at the target OR `value`
  ClearBits,     // the value at the target AND NOT `value`
  Skip,          // a test that never holds (a pad test): always goes on at failPair
  Delay,         // goes on at failPair while the list's runs since it was taken x 10 / 3 < `value`
  StoreIfEqual,  // `value` stored where the target holds `expected`
  RestoringStoreIfEqual,  // the same; where it stored, `expected` is put back when the codes switch off
  Clamp,                  // below `clamp.low`: clamp.below stored; above clamp.high: clamp.above
  Toggle,                 // `value` and `expected` stored in turn: each where the target holds the other
  Register,               // a step on the cheat registers (RegisterStep.h)
  RegisterTest,           // a test on the cheat registers: goes on at failPair when it does not hold
};

// A test holds when the value at the target compares so with the code's value, both unsigned.
enum class CodeComparison : std::uint8_t { Equal, NotEqual, Less, Greater };

constexpr bool Holds(CodeComparison comparison, std::uint32_t actual, std::uint32_t wanted) {
  switch (comparison) {
    case CodeComparison::Equal: return actual == wanted;
    case CodeComparison::NotEqual: return actual != wanted;
    case CodeComparison::Less: return actual < wanted;
    case CodeComparison::Greater: return actual > wanted;
  }
  return false;
}

struct ClampRange {
  std::uint32_t low;
  std::uint32_t high;
  std::uint32_t below;  // stored when the value is less than low
  std::uint32_t above;  // stored when it is greater than high
};

struct DecodedCode {
  CodeEffect effect = CodeEffect::Nothing;
  int pairs = 1;
  std::uint32_t width = 0;  // bytes of a store, an add or a test
  CodeComparison comparison = CodeComparison::Equal;
  // Where the walk goes on when a test does not hold (or its RAM read is refused): a pair of the
  // list, or its end. The one name for every engine's rule of what a failed test passes over.
  int failPair = 0;
  std::uint32_t offset = 0;  // as the code gives it, not yet mapped; a copy's source
  std::uint32_t value = 0;   // stored, added (modulo the width) or compared (cut to the width)
  std::uint32_t destination = 0;  // copy
  std::uint32_t length = 0;       // copy
  std::uint32_t expected = 0;     // store if equal, toggle
  SerialRun serial{};
  ClampRange clamp{};
  RegisterStep registerStep{};
};

// Effects after which the walk may go on elsewhere than the next code: at failPair.
constexpr bool MayGoToFailPair(CodeEffect effect) {
  return effect == CodeEffect::Test || effect == CodeEffect::Skip || effect == CodeEffect::Delay ||
         effect == CodeEffect::RegisterTest;
}

// A code of one pair acting on its target, with what it stores, adds or compares.
inline DecodedCode OnePairCode(CodeEffect effect, CodePair pair, std::uint32_t width, std::uint32_t value) {
  DecodedCode code;
  code.effect = effect;
  code.width = width;
  code.offset = pair.RamOffset();
  code.value = value;
  return code;
}

// A two-pair code starting at `at`: its second pair, or false, `code` then ending the walk, when
// the list ends first.
inline bool TakeSecondPair(const std::uint8_t* codeBlock, int at, int end, DecodedCode& code, CodePair& second) {
  code.pairs = 2;
  if (at + 1 >= end) {
    code.effect = CodeEffect::EndWalk;
    return false;
  }
  second = PairAt(codeBlock, at + 1);
  return true;
}

// The code starting at `pair` of a block whose list ends at pair `end` (its terminating pair, or
// kPairCount); pair < end.
using CodeDecoder = DecodedCode (*)(const std::uint8_t* codeBlock, int pair, int end);

DecodedCode DecodeStandardCode(const std::uint8_t* codeBlock, int pair, int end);
DecodedCode DecodeParCode(const std::uint8_t* codeBlock, int pair, int end);
DecodedCode DecodeExtendedCode(const std::uint8_t* codeBlock, int pair, int end);

inline CodeDecoder DecoderOf(EngineKind engine) {
  switch (engine) {
    case EngineKind::Standard: return DecodeStandardCode;
    case EngineKind::ParCompatible: return DecodeParCode;
    case EngineKind::Extended: return DecodeExtendedCode;
  }
  return DecodeStandardCode;
}

// The pair that ends the list: the terminating pair, or kPairCount when there is none.
inline int ListEnd(const std::uint8_t* codeBlock) {
  for (int pair = 0; pair < kPairCount; ++pair) {
    if (AddressWord(codeBlock, pair) == 0) return pair;
  }
  return kPairCount;
}

}  // namespace brisvane
