#pragma once
// The block that Freeze and "Set value..." send: the memo's codes as "Send" takes them, then each
// held value as a cheat of its own, the width's write behind a cheat boundary, so that the memo's
// last code, a condition say, never acts on it and its write comes last and wins. A frozen entry
// is held at every trigger; a value set once is held only until the plugin has taken it.
#include <cstdint>
#include <vector>

#include "browser/RamSearch.h"
#include "shared/CodeBlock.h"

namespace brisvane {

struct HeldValue {
  std::uint32_t offset;
  ValueKind kind;
  std::uint32_t bits;
};

struct HeldBlock {
  CodeBlock block{};
  bool allHeld = true;  // false when one Send had no room for every held value; the first ones are in
};

// memoCodes: the memo's block as TextToBlock made it, ended by its first empty pair.
HeldBlock WithHeldValues(const CodeBlock& memoCodes, const std::vector<HeldValue>& held);

// The code pairs that write a value: 8-bit 30, 16-bit 80, 32-bit as two 16-bit writes, low half
// first (the PAR Compatible engine has no 32-bit write).
struct WritePair {
  std::uint32_t address;
  std::uint32_t value;
  friend bool operator==(const WritePair& a, const WritePair& b) { return a.address == b.address && a.value == b.value; }
};
std::vector<WritePair> WritePairsForValue(std::uint32_t offset, ValueKind kind, std::uint32_t bits);

}  // namespace brisvane
