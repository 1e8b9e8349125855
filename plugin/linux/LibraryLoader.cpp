// The library-loading edge on Linux: the dynamic loader's dlopen, dlsym and dlclose.
#include "LibraryLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "OwnLibrary.h"

namespace brisvane {

LibraryHandle LoadLibraryQuietly(const std::string& path) {
  // Without a '/', dlopen would search the system's library folders instead of taking the path.
  if (path.find('/') == std::string::npos) return nullptr;
  // dlopen opens whatever it is given to read its header: a pipe or a terminal would hold the
  // host's start-up until someone writes to it. A plugin is always a regular file.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  // Local: the wrapped plugin's own calls of its GPU functions must reach it, never our exports.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
