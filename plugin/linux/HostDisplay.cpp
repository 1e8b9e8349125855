#include "HostDisplay.h"

#include <dlfcn.h>

namespace brisvane {
namespace {

// Looked up at run time: the library links to no X library, which only this rare path needs.
struct XLibrary {
  void* handle = nullptr;
  void* display = nullptr;
};
XLibrary gX;

}  // namespace

unsigned long FallbackDisplay() {
  if (gX.display) return reinterpret_cast<unsigned long>(gX.display);
  if (!gX.handle) gX.handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!gX.handle) return 0;
  using OpenDisplay = void* (*)(const char*);
  if (auto open = reinterpret_cast<OpenDisplay>(dlsym(gX.handle, "XOpenDisplay"))) gX.display = open(nullptr);
  return reinterpret_cast<unsigned long>(gX.display);
}

}  // namespace brisvane
