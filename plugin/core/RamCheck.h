#pragma once
// The memory-query edge: an engine may only walk over RAM the host really has.
#include <cstdint>

namespace brisvane {

// True when all 2 MiB (kMainRamBytes, MainRam.h) from ramBase are committed, writable memory of this process.
bool IsUsableMainRam(std::uintptr_t ramBase);

}  // namespace brisvane
