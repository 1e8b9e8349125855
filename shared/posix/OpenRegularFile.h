#pragma once
// Opening a file to read it, on POSIX systems, without ever waiting on what is not a file.
#include <cstdint>

namespace brisvane {

// A descriptor reading the regular file at path (the caller closes it), or -1 when there is no
// such file, it cannot be opened, or it is anything else: a folder, a pipe, a device. The open
// itself never blocks, so a pipe put in the file's place a moment before is refused, not waited on.
int OpenRegularFileForReading(const char* path);
// The same for name in the folder open at folder (AT_FDCWD: the working folder).
int OpenRegularFileForReadingAt(int folder, const char* name);
// The same, and size the file's size as it was opened.
int OpenRegularFileForReadingAt(int folder, const char* name, std::uint64_t& size);

}  // namespace brisvane
