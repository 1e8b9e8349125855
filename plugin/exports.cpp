// The 26 exports of the PSEmu Pro GPU interface, by the names and ordinals of brisvane.def.
// Each forwarding export reads its entry afresh and never calls through an absent one.
#include <cstdint>

#include "Activation.h"
#include "CallTable.h"
#include "LibraryLoader.h"
#include "PluginDialogs.h"
#include "PluginState.h"
#include "ProductName.h"
#include "Startup.h"
#include "Win32.h"

using namespace brisvane;
using u32 = std::uint32_t;

namespace {

inline u32 Forward0(GpuEntry entry) {
  GpuCall0 call = EntryOf<GpuCall0>(entry);
  return call ? call() : 0;
}
inline u32 Forward1(GpuEntry entry, u32 a) {
  GpuCall1 call = EntryOf<GpuCall1>(entry);
  return call ? call(a) : 0;
}
inline u32 Forward2(GpuEntry entry, u32 a, u32 b) {
  GpuCall2 call = EntryOf<GpuCall2>(entry);
  return call ? call(a, b) : 0;
}

}  // namespace

#define GPU_EXPORT extern "C" u32 __stdcall

GPU_EXPORT PSEgetLibType() { return kLibraryType; }
GPU_EXPORT PSEgetLibName() { return u32(reinterpret_cast<std::uintptr_t>(gLibraryNameText)); }
GPU_EXPORT PSEgetLibVersion() { return kLibraryVersion; }
GPU_EXPORT GPUinit() { return Forward0(GpuEntry::GPUinit); }
GPU_EXPORT GPUshutdown() { return Forward0(GpuEntry::GPUshutdown); }
GPU_EXPORT GPUopen(u32 window) { return Forward1(GpuEntry::GPUopen, window); }
GPU_EXPORT GPUclose() {
  RunCloseSteps();
  return Forward0(GpuEntry::GPUclose);
}
GPU_EXPORT GPUconfigure() {
  ShowConfigureDialog();
  Reconfigure();
  return 0;
}
GPU_EXPORT GPUabout() {
  ShowAboutDialog();
  return 0;
}
GPU_EXPORT GPUtest() { return 0; }
GPU_EXPORT GPUwriteData(u32 word) { return Forward1(GpuEntry::GPUwriteData, word); }
GPU_EXPORT GPUwriteStatus(u32 word) { return Forward1(GpuEntry::GPUwriteStatus, word); }
GPU_EXPORT GPUreadData() { return Forward0(GpuEntry::GPUreadData); }
GPU_EXPORT GPUreadStatus() { return Forward0(GpuEntry::GPUreadStatus); }
GPU_EXPORT GPUdmaChain(u32 ram, u32 address) {
  RunDmaTriggerSteps(ram);
  return Forward2(GpuEntry::GPUdmaChain, ram, address);
}
GPU_EXPORT GPUgetMode() { return Forward0(GpuEntry::GPUgetMode); }
GPU_EXPORT GPUsetMode(u32 mode) { return Forward1(GpuEntry::GPUsetMode, mode); }
GPU_EXPORT GPUupdateLace() {
  RunLaceTriggerSteps();
  return Forward0(GpuEntry::GPUupdateLace);
}
GPU_EXPORT GPUmakeSnapshot() { return Forward0(GpuEntry::GPUmakeSnapshot); }
GPU_EXPORT GPUwriteDataMem(u32 words, u32 count) { return Forward2(GpuEntry::GPUwriteDataMem, words, count); }
GPU_EXPORT GPUreadDataMem(u32 words, u32 count) { return Forward2(GpuEntry::GPUreadDataMem, words, count); }
GPU_EXPORT GPUdisplayText(u32 text) { return Forward1(GpuEntry::GPUdisplayText, text); }
GPU_EXPORT GPUdisplayFlags(u32 flags) { return Forward1(GpuEntry::GPUdisplayFlags, flags); }
GPU_EXPORT GPUfreeze(u32 mode, u32 state) { return Forward2(GpuEntry::GPUfreeze, mode, state); }
GPU_EXPORT GPUshowScreenPic(u32 picture) { return Forward1(GpuEntry::GPUshowScreenPic, picture); }
GPU_EXPORT GPUgetScreenPic(u32 picture) { return Forward1(GpuEntry::GPUgetScreenPic, picture); }

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(self);
    RecordThisLibrary(self);
    RunStartupSequence();
  } else if (reason == DLL_PROCESS_DETACH) {
    LibraryExit(reserved != nullptr);
  }
  return TRUE;
}
