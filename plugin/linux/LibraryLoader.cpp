// The library-loading edge on Linux: the dynamic loader's dlopen, dlsym and dlclose.
#include "LibraryLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include "LibraryFileCheck.h"
#include "LibraryLoad.h"
#include "OwnLibrary.h"

namespace brisvane {
namespace {

LibraryLoad gLastLoad;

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
