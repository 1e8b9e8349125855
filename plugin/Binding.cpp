#include <cstring>

#include "CallTable.h"
#include "Fallbacks.h"
#include "LibraryLoader.h"
#include "ProductName.h"

namespace brisvane {

const char* const kGpuEntryNames[kGpuEntryCount] = {
    "PSEgetLibType", "PSEgetLibName", "PSEgetLibVersion", "GPUinit", "GPUshutdown", "GPUopen", "GPUclose",
    "GPUconfigure", "GPUabout", "GPUtest", "GPUwriteData", "GPUwriteStatus", "GPUreadData", "GPUreadStatus",
    "GPUdmaChain", "GPUgetMode", "GPUsetMode", "GPUupdateLace", "GPUmakeSnapshot", "GPUwriteDataMem",
    "GPUreadDataMem", "GPUdisplayText", "GPUdisplayFlags", "GPUfreeze", "GPUshowScreenPic", "GPUgetScreenPic",
};

CallTable gCallTable = {};

namespace {
LibraryHandle gWrappedLibrary = nullptr;
}

void UnloadWrappedPlugin() {
  if (gWrappedLibrary) FreeLibraryHandle(gWrappedLibrary);
  gWrappedLibrary = nullptr;
}

void LoadWrappedPlugin(const std::string& path) {
  UnloadWrappedPlugin();
  gWrappedLibrary = LoadLibraryQuietly(path);
  for (int i = 0; i < kGpuEntryCount; ++i)
    gCallTable.entries[i] = gWrappedLibrary ? FindLibraryEntry(gWrappedLibrary, kGpuEntryNames[i]) : nullptr;
}

void ClearCallTable() {
  UnloadWrappedPlugin();
  for (GpuProc& entry : gCallTable.entries) entry = nullptr;
}

void InstallFallbacks() {
  for (const FallbackEntry& fallback : kFallbacks) {
    GpuProc& entry = gCallTable.entries[int(fallback.entry)];
    if (!entry) entry = fallback.proc;
  }
}

bool BoundLibraryIsThisLibrary() {
  if (!gWrappedLibrary) return false;
  if (gWrappedLibrary == ThisLibrary()) return true;
  // A copy under another file name is another module, but it reports our name.
  if (!IsPresent(GpuEntry::PSEgetLibName)) return false;
  const char* name = reinterpret_cast<const char*>(EntryOf<GpuCall0>(GpuEntry::PSEgetLibName)());
  return name && std::strstr(name, kProductName) != nullptr;
}

}  // namespace brisvane
