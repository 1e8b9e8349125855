// The 26 exports of the PSEmu Pro GPU interface, by the names and ordinals of brisvane.def.
// Each forwarding export reads its entry afresh and never calls through an absent one. Every host
// asks the exports off the per-call path first, so they alone start the library; the per-call
// exports test nothing and, before start-up, find every entry absent.
#include <cstdint>

#include "Activation.h"
#include "CallTable.h"
#include "PluginDialogs.h"
#include "PluginState.h"
#include "ProductName.h"
#include "Startup.h"

using namespace brisvane;
using u32 = std::uint32_t;

#define GPU_EXPORT extern "C" u32 __stdcall

GPU_EXPORT PSEgetLibType() {
  EnsureStarted();
  return kLibraryType;
}
GPU_EXPORT PSEgetLibName() {
  EnsureStarted();
  return u32(reinterpret_cast<std::uintptr_t>(gLibraryNameText));
}
GPU_EXPORT PSEgetLibVersion() {
  EnsureStarted();
  return kLibraryVersion;
}
GPU_EXPORT GPUinit() {
  EnsureStarted();
  return Forward(GpuEntry::GPUinit);
}
GPU_EXPORT GPUshutdown() {
  EnsureStarted();
  return Forward(GpuEntry::GPUshutdown);
}
GPU_EXPORT GPUopen(u32 window) {
  EnsureStarted();
  return Forward(GpuEntry::GPUopen, window);
}
GPU_EXPORT GPUclose() {
  EnsureStarted();
  RunCloseSteps();
  return Forward(GpuEntry::GPUclose);
}
GPU_EXPORT GPUconfigure() {
  EnsureStarted();
  CommitConfigureChoice(ShowConfigureDialog());
  Reconfigure();
  return 0;
}
GPU_EXPORT GPUabout() {
  EnsureStarted();
  ShowAboutDialog();
  return 0;
}
GPU_EXPORT GPUtest() {
  EnsureStarted();
  return 0;
}
GPU_EXPORT GPUwriteData(u32 word) { return Forward(GpuEntry::GPUwriteData, word); }
GPU_EXPORT GPUwriteStatus(u32 word) { return Forward(GpuEntry::GPUwriteStatus, word); }
GPU_EXPORT GPUreadData() { return Forward(GpuEntry::GPUreadData); }
GPU_EXPORT GPUreadStatus() { return Forward(GpuEntry::GPUreadStatus); }
GPU_EXPORT GPUdmaChain(u32 ram, u32 address) {
  RunDmaTriggerSteps(ram);
  return Forward(GpuEntry::GPUdmaChain, ram, address);
}
GPU_EXPORT GPUgetMode() {
  EnsureStarted();
  return Forward(GpuEntry::GPUgetMode);
}
GPU_EXPORT GPUsetMode(u32 mode) {
  EnsureStarted();
  return Forward(GpuEntry::GPUsetMode, mode);
}
GPU_EXPORT GPUupdateLace() {
  RunLaceTriggerSteps();
  return Forward(GpuEntry::GPUupdateLace);
}
GPU_EXPORT GPUmakeSnapshot() {
  EnsureStarted();
  return Forward(GpuEntry::GPUmakeSnapshot);
}
GPU_EXPORT GPUwriteDataMem(u32 words, u32 count) { return Forward(GpuEntry::GPUwriteDataMem, words, count); }
GPU_EXPORT GPUreadDataMem(u32 words, u32 count) { return Forward(GpuEntry::GPUreadDataMem, words, count); }
GPU_EXPORT GPUdisplayText(u32 text) {
  EnsureStarted();
  return Forward(GpuEntry::GPUdisplayText, text);
}
GPU_EXPORT GPUdisplayFlags(u32 flags) {
  EnsureStarted();
  return Forward(GpuEntry::GPUdisplayFlags, flags);
}
GPU_EXPORT GPUfreeze(u32 mode, u32 state) {
  EnsureStarted();
  return Forward(GpuEntry::GPUfreeze, mode, state);
}
GPU_EXPORT GPUshowScreenPic(u32 picture) {
  EnsureStarted();
  return Forward(GpuEntry::GPUshowScreenPic, picture);
}
GPU_EXPORT GPUgetScreenPic(u32 picture) {
  EnsureStarted();
  return Forward(GpuEntry::GPUgetScreenPic, picture);
}
