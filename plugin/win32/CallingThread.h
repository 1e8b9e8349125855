#pragma once
// The thread edge: windows belong to the thread that made them, and only it may destroy them.
#include <cstdint>

namespace brisvane {

std::uint32_t CallingThreadId();

}  // namespace brisvane
