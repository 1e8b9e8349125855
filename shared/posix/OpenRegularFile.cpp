#include "shared/posix/OpenRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brisvane {

int OpenRegularFileForReading(const char* path) { return OpenRegularFileForReadingAt(AT_FDCWD, path); }

int OpenRegularFileForReadingAt(int folder, const char* name) {
  std::uint64_t size = 0;
  return OpenRegularFileForReadingAt(folder, name, size);
}

int OpenRegularFileForReadingAt(int folder, const char* name, std::uint64_t& size) {
  // Without O_NONBLOCK, opening a pipe waits for a writer, and a check made before the open says
  // nothing of what is opened: only the open descriptor tells what it is.
  const int file = openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file < 0) return -1;
  struct stat info {};
  // Reads of a regular file wait for nothing either way; cleared so it reads as any other. Of
  // the flags F_SETFL sets, the open gave only O_NONBLOCK, so setting none clears just that one
  // without asking for the flags first.
  if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(file, F_SETFL, 0) != 0) {
    close(file);
    return -1;
  }
  size = std::uint64_t(info.st_size);
  return file;
}

}  // namespace brisvane
