#pragma once
// The memory-query edge: an engine may only walk over RAM the host really has.
#include <cstdint>

namespace brisvane {

constexpr std::uint32_t kMainRamBytes = 0x200000;  // PlayStation main RAM

// True when all 2 MiB from ramBase are committed, writable memory of this process.
bool IsUsableMainRam(std::uint32_t ramBase);

}  // namespace brisvane
