// The library-loading edge on Linux: the dynamic loader's dlopen, dlsym and dlclose.
#include "LibraryLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "LibraryLoad.h"
#include "LoadableElf.h"
#include "OpenRegularFile.h"
#include "OwnLibrary.h"

namespace brisvane {
namespace {

#if defined(__x86_64__)
constexpr ElfMachine kThisMachine{true, EM_X86_64};
#elif defined(__i386__)
constexpr ElfMachine kThisMachine{false, EM_386};
#elif defined(__aarch64__)
constexpr ElfMachine kThisMachine{true, EM_AARCH64};
#else
#error "the machine a wrapped plugin must be built for is not known for this processor"
#endif

LibraryLoad gLastLoad;

// Up to bytes bytes of the file from offset on: fewer only where the file ends.
std::string ReadAt(int file, std::uint64_t offset, std::uint64_t bytes) {
  std::string text(bytes, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t read = pread(file, text.data() + got, text.size() - got, off_t(offset + got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    got += std::size_t(read);
  }
  text.resize(got);
  return text;
}

// Why a file that would not open is no library: missing, not a file, or not readable.
void NoteOpenFailure(const std::string& path, int openError, LibraryLoad& load) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    load.failure = errno == ENOENT || errno == ENOTDIR ? LoadFailure::NotFound : LoadFailure::CannotOpen;
    load.systemMessage = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    load.failure = LoadFailure::NotARegularFile;
    load.isFolder = S_ISDIR(info.st_mode);
  } else {
    load.failure = LoadFailure::CannotOpen;
    load.systemMessage = std::strerror(openError);
  }
}

// The file as the loader would map it, judged by its own ELF headers before the loader sees it.
// A pipe is refused by the open without waiting: dlopen would wait on it for good.
void CheckLibraryFile(LibraryLoad& load) {
  const int file = OpenRegularFileForReading(load.path.c_str());
  if (file < 0) {
    NoteOpenFailure(load.path, errno, load);
    return;
  }
  struct stat info {};
  if (fstat(file, &info) != 0) {
    load.failure = LoadFailure::CannotOpen;
    load.systemMessage = std::strerror(errno);
  } else {
    const std::uint64_t fileBytes = std::uint64_t(info.st_size);
    ElfProgramHeaders where;
    load.elf = ReadElfHeader(ReadAt(file, 0, kElfHeaderBytes), fileBytes, kThisMachine, where);
    if (load.elf == ElfRefusal::None) {
      const std::string headers = ReadAt(file, where.offset, where.bytes);
      // Read short: the file shrank since it was measured, and is cut short now.
      load.elf = headers.size() < where.bytes ? ElfRefusal::HeadersPastEnd
                                              : CheckLoadSegments(headers, fileBytes, kThisMachine.is64Bit);
    }
    if (load.elf != ElfRefusal::None) load.failure = LoadFailure::NotLoadable;
  }
  close(file);
}

// The loader's message without the path it begins with, which the player's line names already.
std::string LoaderMessage(const std::string& path) {
  const char* error = dlerror();
  std::string message = error ? error : "";
  if (message.compare(0, path.size() + 2, path + ": ") == 0) message.erase(0, path.size() + 2);
  return message;
}

}  // namespace

const LibraryLoad& LastLibraryLoad() { return gLastLoad; }

LibraryHandle LoadLibraryQuietly(const std::string& path) {
  gLastLoad = LibraryLoad{};
  gLastLoad.path = path;
  // Without a '/', dlopen would search the system's library folders instead of taking the path.
  if (path.find('/') == std::string::npos) {
    gLastLoad.failure = LoadFailure::NotFound;
    return nullptr;
  }
  CheckLibraryFile(gLastLoad);
  if (gLastLoad.failure != LoadFailure::None) return nullptr;
  // Local: the wrapped plugin's own calls of its GPU functions must reach it, never our exports.
  LibraryHandle library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    gLastLoad.failure = LoadFailure::LoaderRefused;
    gLastLoad.systemMessage = LoaderMessage(path);
    return nullptr;
  }
  gLastLoad.exportsGpuOpen = dlsym(library, "GPUopen") != nullptr;
  return library;
}

GpuProc FindLibraryEntry(LibraryHandle library, const char* name) {
  return reinterpret_cast<GpuProc>(dlsym(library, name));
}

void FreeLibraryHandle(LibraryHandle library) { dlclose(library); }

std::string ThisLibraryFile() {
  static const std::string file = [] {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ThisLibraryFile), &info) || !info.dli_fname) return std::string();
    std::string path = info.dli_fname;
    if (!path.empty() && path[0] != '/') {
      char folder[4096];
      if (!getcwd(folder, sizeof folder)) return std::string();
      path = std::string(folder) + "/" + path;
    }
    return path;
  }();
  return file;
}

LibraryHandle ThisLibrary() {
  static const LibraryHandle self = [] {
    const std::string file = ThisLibraryFile();
    if (file.empty()) return LibraryHandle(nullptr);
    // Already loaded: the handle stays valid while this library is, so the extra count goes at once.
    LibraryHandle handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle;
  }();
  return self;
}

}  // namespace brisvane
