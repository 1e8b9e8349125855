#pragma once
// One code of the block as an engine reads it, in terms both engines share: what it does, how many
// pairs it takes, and for a test where the walk goes on when it does not hold. Each engine file
// decodes its own codes; CodeCompiler.cpp turns the decoded codes into the list a trigger runs.
#include <cstdint>

#include "CodeBlock.h"
#include "CodeWalk.h"
#include "SerialWrite.h"

namespace brisvane {

enum class CodeEffect : std::uint8_t {
  Nothing,
  EndWalk,  // a two-pair code whose second pair is missing: the walk ends there
  Store,
  Add,
  Test,
  Serial,
  Copy,
};

enum class TestKind : std::uint8_t { Equal, NotEqual, Less, Greater };

struct DecodedCode {
  CodeEffect effect = CodeEffect::Nothing;
  int pairs = 1;
  std::uint32_t width = 0;  // bytes of a store, an add or a test
  TestKind test = TestKind::Equal;
  int failPair = 0;          // a test that does not hold goes on here (the list's end included)
  std::uint32_t offset = 0;  // as the code gives it, not yet mapped; a copy's source
  std::uint32_t value = 0;   // stored, added (modulo the width) or compared (cut to the width)
  std::uint32_t destination = 0;  // copy
  std::uint32_t length = 0;       // copy
  SerialRun serial{};
};

inline CodePair PairAt(const std::uint8_t* codeBlock, int pair) {
  return CodePair{AddressWord(codeBlock, pair), ValueWord(codeBlock, pair)};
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

}  // namespace brisvane
