#pragma once
// The serial write loop both engines share: count values, step bytes apart, each the previous one
// plus the increment (modulo 2^32), cut to the width. Each element goes through the RAM accessor
// on its own, so the elements that land inside the 2 MiB are written even when others do not.
#include <cstdint>

#include "EmuRam.h"

namespace brisvane {

enum class SerialWidth { None, Bits8, Bits16, Bits32 };

struct SerialRun {
  SerialWidth width;
  std::uint32_t offset;  // of the first write; not cut to 24 bits
  std::uint32_t step;
  std::uint32_t count;
  std::uint32_t start;
  std::uint32_t increment;
};

// Offsets stay below 2^32: at most 0xFFFFFF + 4095 * 0xFFFF in either engine.
template <typename WriteOne>
inline void RunSerial(const SerialRun& run, WriteOne writeOne) {
  std::uint32_t offset = run.offset;
  std::uint32_t value = run.start;
  for (std::uint32_t k = 0; k < run.count; ++k) {
    writeOne(offset, value);
    offset += run.step;
    value += run.increment;
  }
}

inline void WriteSerial(const EmuRam& ram, const SerialRun& run) {
  switch (run.width) {
    case SerialWidth::Bits8:
      RunSerial(run, [&ram](std::uint32_t offset, std::uint32_t value) { ram.Write8(offset, std::uint8_t(value)); });
      break;
    case SerialWidth::Bits16:
      RunSerial(run, [&ram](std::uint32_t offset, std::uint32_t value) { ram.Write16(offset, std::uint16_t(value)); });
      break;
    case SerialWidth::Bits32:
      RunSerial(run, [&ram](std::uint32_t offset, std::uint32_t value) { ram.Write32(offset, value); });
      break;
    case SerialWidth::None:
      break;
  }
}

}  // namespace brisvane
