#pragma once
// The walk both engines make over the code block, read in place: pairs in order from pair 0, until
// the terminating pair or past pair 127. Each engine supplies only how one code is applied; where
// the two engines differ in the walk itself is gathered at the end of this file.
#include <cstdint>

#include "CodeBlock.h"
#include "EmuRam.h"
#include "LittleEndian.h"

namespace brisvane {

struct CodePair {
  std::uint32_t address;
  std::uint32_t value;
};

constexpr std::uint32_t RamOffset(CodePair pair) { return pair.address & 0x00FFFFFF; }
constexpr std::uint8_t TopByte(CodePair pair) { return std::uint8_t(pair.address >> 24); }

// PAR Compatible engine, failed test: only the first digit counts here, unlike the engine's choice
// of code (12, 1F, 8F end a skip).
constexpr bool IsParWritePair(std::uint32_t address) {
  const std::uint32_t digit = address >> 28;
  return digit == 0x1 || digit == 0x2 || digit == 0x3 || digit == 0x8;
}

class CodeWalk {
 public:
  explicit CodeWalk(const std::uint8_t* block) : block_(block) {}

  bool Ended() const { return next_ >= kPairCount || AddressAt(next_) == 0; }

  // Call only while !Ended().
  CodePair Take() {
    const CodePair pair{AddressAt(next_), LoadLittleEndian<std::uint32_t>(block_ + 8 * next_ + 4)};
    ++next_;
    return pair;
  }

  // The second pair of a two-pair code. When there is none (the first was pair 127, or the next is
  // the terminating pair) the code does nothing and the walk ends there.
  bool TakeSecond(CodePair& second) {
    if (Ended()) return false;
    second = Take();
    return true;
  }

  void End() { next_ = kPairCount; }

  // Standard engine, failed test: pass over `count` pairs, but never past the end of the list.
  void PassOver(std::uint32_t count) {
    for (; count > 0 && !Ended(); --count) ++next_;
  }

  // PAR Compatible engine, failed test: pass over pairs up to and including the next write pair.
  void SkipToNextWrite() {
    while (!Ended()) {
      const bool writePair = IsParWritePair(AddressAt(next_));
      ++next_;
      if (writePair) return;
    }
  }

 private:
  std::uint32_t AddressAt(int pair) const { return LoadLittleEndian<std::uint32_t>(block_ + 8 * pair); }

  const std::uint8_t* block_;
  int next_ = 0;
};

// One walk: `applyCode(pair, walk, ram)` for each pair in turn. A routine is always callable, so a
// RAM base or block that is not there yet does nothing rather than fault.
template <typename ApplyCode>
inline void WalkCodeBlock(std::uintptr_t ramBase, const std::uint8_t* codeBlock, ApplyCode applyCode) {
  if (ramBase == 0 || codeBlock == nullptr) return;
  const EmuRam ram(reinterpret_cast<std::uint8_t*>(ramBase));
  CodeWalk walk(codeBlock);
  while (!walk.Ended()) applyCode(walk.Take(), walk, ram);
}

// Where the two engines differ in reading a pair and in a failed test:
//   Standard:       code chosen by TypeDigit (bits 28-31); a failed test calls PassOver(1 or N).
//   PAR Compatible: code chosen by TypeByte (bits 24-31);  a failed test calls SkipToNextWrite().
constexpr std::uint8_t TypeDigit(CodePair pair) { return std::uint8_t(pair.address >> 28); }
constexpr std::uint8_t TypeByte(CodePair pair) { return TopByte(pair); }

}  // namespace brisvane
