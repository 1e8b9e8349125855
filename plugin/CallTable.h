#pragma once
// The wrapped plugin's 26 entry points, in export order, each absent or callable.
#include <cstdint>
#include <string>

namespace brisvane {

enum class GpuEntry : int {
  PSEgetLibType, PSEgetLibName, PSEgetLibVersion, GPUinit, GPUshutdown, GPUopen, GPUclose,
  GPUconfigure, GPUabout, GPUtest, GPUwriteData, GPUwriteStatus, GPUreadData, GPUreadStatus,
  GPUdmaChain, GPUgetMode, GPUsetMode, GPUupdateLace, GPUmakeSnapshot, GPUwriteDataMem,
  GPUreadDataMem, GPUdisplayText, GPUdisplayFlags, GPUfreeze, GPUshowScreenPic, GPUgetScreenPic,
};
constexpr int kGpuEntryCount = 26;
extern const char* const kGpuEntryNames[kGpuEntryCount];

// Every entry takes 32-bit arguments, removes them itself and returns one 32-bit word.
using GpuProc = void (*)();
using GpuCall0 = std::uint32_t(__stdcall*)();
using GpuCall1 = std::uint32_t(__stdcall*)(std::uint32_t);
using GpuCall2 = std::uint32_t(__stdcall*)(std::uint32_t, std::uint32_t);

struct CallTable {
  GpuProc entries[kGpuEntryCount];
};
extern CallTable gCallTable;

inline bool IsPresent(GpuEntry entry) { return gCallTable.entries[int(entry)] != nullptr; }

template <class Call>
Call EntryOf(GpuEntry entry) {
  return reinterpret_cast<Call>(gCallTable.entries[int(entry)]);
}

// Forwarding: the entry is read at every call, and an absent one is never called.
inline std::uint32_t Forward(GpuEntry entry) {
  GpuCall0 call = EntryOf<GpuCall0>(entry);
  return call ? call() : 0;
}
inline std::uint32_t Forward(GpuEntry entry, std::uint32_t a) {
  GpuCall1 call = EntryOf<GpuCall1>(entry);
  return call ? call(a) : 0;
}
inline std::uint32_t Forward(GpuEntry entry, std::uint32_t a, std::uint32_t b) {
  GpuCall2 call = EntryOf<GpuCall2>(entry);
  return call ? call(a, b) : 0;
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
