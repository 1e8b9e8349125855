#pragma once
// The PlayStation's main RAM as both programs see it: the engines write it through the plugin,
// Vantrel's search reads it, always these 2 MiB from the RAM base.
#include <cstdint>

namespace brisvane {

inline constexpr std::uint32_t kMainRamBytes = 0x200000;

}  // namespace brisvane
