#pragma once
// Opening a file that was listed as a regular file but may since have been swapped for a pipe or
// a device: a plain open of a pipe waits for a writer that may never come.

namespace brisvane {

// An open descriptor for reading, blocking as usual, when path names a regular file; -1 when it
// cannot be opened or is anything else. The caller closes it.
int OpenRegularFileForReading(const char* path);

}  // namespace brisvane
