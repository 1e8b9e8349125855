#pragma once
// The wrapped plugin's entry points in export order (the 26 of the interface, on Linux also the
// entries only its hosts know), each absent or callable.
#include <cstdint>
#include <string>

namespace brisvane {

enum class GpuEntry : int {
  PSEgetLibType, PSEgetLibName, PSEgetLibVersion, GPUinit, GPUshutdown, GPUopen, GPUclose,
  GPUconfigure, GPUabout, GPUtest, GPUwriteData, GPUwriteStatus, GPUreadData, GPUreadStatus,
  GPUdmaChain, GPUgetMode, GPUsetMode, GPUupdateLace, GPUmakeSnapshot, GPUwriteDataMem,
  GPUreadDataMem, GPUdisplayText, GPUdisplayFlags, GPUfreeze, GPUshowScreenPic, GPUgetScreenPic,
#ifdef __linux__
  // The entries only the Linux hosts know; each is forwarded when the wrapped plugin has it.
  GPUkeypressed, GPUtoggleDebug, GPUclearDynarec, GPUhSync, GPUvBlank, GPUvisualVibration, GPUcursor,
  GPUaddVertex, GPUsetSpeed,
#endif
  EntryCount
};
constexpr int kGpuEntryCount = int(GpuEntry::EntryCount);
extern const char* const kGpuEntryNames[kGpuEntryCount];

using GpuProc = void (*)();

struct CallTable {
  GpuProc entries[kGpuEntryCount];
};
extern CallTable gCallTable;

inline bool IsPresent(GpuEntry entry) { return gCallTable.entries[int(entry)] != nullptr; }

template <class Call>
Call EntryOf(GpuEntry entry) {
  return reinterpret_cast<Call>(gCallTable.entries[int(entry)]);
}

// Frees the current library (always, even for the same path), loads the one at path and fills
// the whole table from it; every entry is absent when it does not load.
void LoadWrappedPlugin(const std::string& path);
void UnloadWrappedPlugin();
// Puts the library's own fallback into each of the ten optional entries that is absent.
void InstallFallbacks();
// Empties the whole table and frees the library: nothing of it may be called any more.
void ClearCallTable();

// The name the bound library reports (PSEgetLibName, when present; empty otherwise). The binding
// remembers whether it is this product's name, as this library and any copy of it report.
std::string AskBoundLibraryName();
// The bound library is this very library, or a copy of it that said so when last asked: calling
// its exports through the table would come straight back here without end. Calls nothing.
bool BoundLibraryIsThisLibrary();

}  // namespace brisvane

// The platform's calling convention for the entries, and the forwarding helpers over them.
#include "GpuCalls.h"
