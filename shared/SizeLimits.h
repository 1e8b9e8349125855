#pragma once
// How much of a code file the programs take in: a cheat file or code list larger than this is not
// one a player wrote or collected, and reading it whole would only cost memory and time.
#include <cstddef>

namespace brisvane {

inline constexpr std::size_t kCodeFileByteLimit = 16 * 1024 * 1024;

}  // namespace brisvane
