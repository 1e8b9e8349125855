#include "browser/HeldCodes.h"

#include "shared/BlockMarks.h"
#include "shared/WriteCodes.h"

namespace brisvane {

std::vector<WritePair> WritePairsForValue(std::uint32_t offset, ValueKind kind, std::uint32_t bits) {
  constexpr std::uint32_t kWrite8 = std::uint32_t(kWrite8CodeType) << 24;
  constexpr std::uint32_t kWrite16 = std::uint32_t(kWrite16CodeType) << 24;
  const std::uint32_t at = offset & 0x00FFFFFF;
  switch (kind.size) {
    case ValueSize::Bits8: return {{kWrite8 | at, bits & 0xFF}};
    case ValueSize::Bits16: return {{kWrite16 | at, bits & 0xFFFF}};
    case ValueSize::Bits32: return {{kWrite16 | at, bits & 0xFFFF}, {kWrite16 | (at + 2), bits >> 16}};
  }
  return {};
}

HeldBlock WithHeldValues(const CodeBlock& memoCodes, const std::vector<HeldValue>& held) {
  HeldBlock made;
  int pairs = 0;
  while (pairs < kMaxCodes && AddressWord(memoCodes.data(), pairs) != 0) {
    StoreLittleEndian32(made.block.data() + 8 * pairs, AddressWord(memoCodes.data(), pairs));
    StoreLittleEndian32(made.block.data() + 8 * pairs + 4, ValueWord(memoCodes.data(), pairs));
    ++pairs;
  }
  const auto put = [&](WritePair pair) {
    StoreLittleEndian32(made.block.data() + 8 * pairs, pair.address);
    StoreLittleEndian32(made.block.data() + 8 * pairs + 4, pair.value);
    ++pairs;
  };
  for (const HeldValue& value : held) {
    const std::vector<WritePair> writes = WritePairsForValue(value.offset, value.kind, value.bits);
    const int boundary = pairs > 0 ? 1 : 0;
    if (pairs + boundary + int(writes.size()) > kMaxCodes) {
      made.allHeld = false;
      break;
    }
    if (boundary) put({kCheatBoundaryAddress, kCheatBoundaryValue});
    for (const WritePair& write : writes) put(write);
  }
  return made;
}

}  // namespace brisvane
