#pragma once
// The one way the engines touch the host's emulated main RAM: the 2 MiB of PlayStation main
// memory at the RAM base. Offsets are mapped as the console maps them: below 8 MiB they fall into
// one of the four mirrors of the 2 MiB; anything at or above 8 MiB is no main RAM. An access whose
// bytes would run past the end of the 2 MiB after mapping is refused, so nothing outside the host's
// buffer is ever read or written, whatever a code says.
#include <cstdint>

namespace brisvane {

constexpr std::uint32_t kRamBytes = 0x200000;       // 2 MiB of main RAM
constexpr std::uint32_t kMirroredBytes = 0x800000;  // four mirrors of it

// Where an access of `width` bytes at RAM offset `offset` lands inside the 2 MiB, or false when it
// must be passed over.
constexpr bool MapRamOffset(std::uint32_t offset, std::uint32_t width, std::uint32_t& mapped) {
  if (offset >= kMirroredBytes) return false;
  const std::uint32_t inside = offset & (kRamBytes - 1);
  if (inside > kRamBytes - width) return false;
  mapped = inside;
  return true;
}

// Little-endian at any alignment, whatever the platform's byte order.
class EmuRam {
 public:
  explicit EmuRam(std::uint8_t* base) : base_(base) {}

  bool Read8(std::uint32_t offset, std::uint8_t& value) const {
    std::uint32_t at = 0;
    if (!MapRamOffset(offset, 1, at)) return false;
    value = base_[at];
    return true;
  }
  bool Read16(std::uint32_t offset, std::uint16_t& value) const {
    std::uint32_t at = 0;
    if (!MapRamOffset(offset, 2, at)) return false;
    value = std::uint16_t(base_[at] | base_[at + 1] << 8);
    return true;
  }
  bool Read32(std::uint32_t offset, std::uint32_t& value) const {
    std::uint32_t at = 0;
    if (!MapRamOffset(offset, 4, at)) return false;
    value = std::uint32_t(base_[at]) | std::uint32_t(base_[at + 1]) << 8 |
            std::uint32_t(base_[at + 2]) << 16 | std::uint32_t(base_[at + 3]) << 24;
    return true;
  }

  void Write8(std::uint32_t offset, std::uint8_t value) const {
    std::uint32_t at = 0;
    if (!MapRamOffset(offset, 1, at)) return;
    base_[at] = value;
  }
  void Write16(std::uint32_t offset, std::uint16_t value) const {
    std::uint32_t at = 0;
    if (!MapRamOffset(offset, 2, at)) return;
    base_[at] = std::uint8_t(value);
    base_[at + 1] = std::uint8_t(value >> 8);
  }
  void Write32(std::uint32_t offset, std::uint32_t value) const {
    std::uint32_t at = 0;
    if (!MapRamOffset(offset, 4, at)) return;
    base_[at] = std::uint8_t(value);
    base_[at + 1] = std::uint8_t(value >> 8);
    base_[at + 2] = std::uint8_t(value >> 16);
    base_[at + 3] = std::uint8_t(value >> 24);
  }

 private:
  std::uint8_t* base_;
};

}  // namespace brisvane
