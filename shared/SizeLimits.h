#pragma once
// How much of one cheat file or code list codelist-build reads, and of codes.txt the Linux plugin
// reads: a file larger than this is not one a player wrote or collected, and reading it whole
// would only cost memory and time. Vantrel opens a code file, game or section of up to 128 KiB
// only (kDocumentByteLimit in CodeDatabase.h), what its memo can show.
#include <cstddef>

namespace brisvane {

inline constexpr std::size_t kCodeFileByteLimit = 16 * 1024 * 1024;

}  // namespace brisvane
