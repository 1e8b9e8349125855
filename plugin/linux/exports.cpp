// The exports of the Linux build, by the names of libgpuBrisvane.map: the 26 of the PSEmu Pro GPU
// interface with the signatures Linux hosts call them by, and the entries only those hosts know.
// Each forwarding export reads its entry afresh and never calls through an absent one. As on
// Windows, the exports off the per-call path start the library; the per-call ones test nothing.
#include <cstdint>

#include "Activation.h"
#include "CallTable.h"
#include "LibNameReport.h"
#include "PluginState.h"
#include "ProductName.h"
#include "SettingsFiles.h"
#include "Startup.h"

using namespace brisvane;
using u32 = std::uint32_t;

#define GPU_EXPORT extern "C" __attribute__((visibility("default")))

GPU_EXPORT unsigned long PSEgetLibType() {
  EnsureStarted();
  return kLibraryType;
}
GPU_EXPORT char* PSEgetLibName() {
  EnsureStarted();
  return gLibraryNameText;
}
GPU_EXPORT unsigned long PSEgetLibVersion() {
  EnsureStarted();
  return kLibraryVersion;
}
GPU_EXPORT long GPUinit() {
  EnsureStarted();
  return Forward<GpuEntry::GPUinit>();
}
GPU_EXPORT long GPUshutdown() {
  EnsureStarted();
  return Forward<GpuEntry::GPUshutdown>();
}
GPU_EXPORT long GPUopen(unsigned long* display, char* caption, char* configFile) {
  EnsureStarted();
  if (IsPresent(GpuEntry::GPUopen)) return Forward<GpuEntry::GPUopen>(display, caption, configFile);
  // No video plugin: succeeding here would leave the host running the game with no window and
  // no word of why. It says the video plugin did not open; the line says what to fix.
  ReportLibNameProblem();
  return -1;
}
GPU_EXPORT long GPUclose() {
  EnsureStarted();
  RunCloseSteps();
  return Forward<GpuEntry::GPUclose>();
}
GPU_EXPORT long GPUconfigure() {
  EnsureStarted();
  WriteDefaultSettingsFile();
  Reconfigure();
  return 0;
}
GPU_EXPORT long GPUabout() {
  EnsureStarted();
  return 0;
}
GPU_EXPORT long GPUtest() {
  EnsureStarted();
  return 0;
}
GPU_EXPORT void GPUwriteData(u32 word) { Forward<GpuEntry::GPUwriteData>(word); }
GPU_EXPORT void GPUwriteStatus(u32 word) { Forward<GpuEntry::GPUwriteStatus>(word); }
GPU_EXPORT u32 GPUreadData() { return Forward<GpuEntry::GPUreadData>(); }
GPU_EXPORT u32 GPUreadStatus() { return Forward<GpuEntry::GPUreadStatus>(); }
GPU_EXPORT long GPUdmaChain(u32* ram, u32 address) {
  RunDmaTriggerSteps(reinterpret_cast<std::uintptr_t>(ram));
  return Forward<GpuEntry::GPUdmaChain>(ram, address);
}
GPU_EXPORT long GPUgetMode() {
  EnsureStarted();
  return Forward<GpuEntry::GPUgetMode>();
}
GPU_EXPORT void GPUsetMode(unsigned long mode) {
  EnsureStarted();
  Forward<GpuEntry::GPUsetMode>(mode);
}
GPU_EXPORT void GPUupdateLace() {
  RunLaceTriggerSteps();
  Forward<GpuEntry::GPUupdateLace>();
}
GPU_EXPORT void GPUmakeSnapshot() {
  EnsureStarted();
  Forward<GpuEntry::GPUmakeSnapshot>();
}
GPU_EXPORT void GPUwriteDataMem(u32* words, int count) { Forward<GpuEntry::GPUwriteDataMem>(words, count); }
GPU_EXPORT void GPUreadDataMem(u32* words, int count) { Forward<GpuEntry::GPUreadDataMem>(words, count); }
GPU_EXPORT void GPUdisplayText(char* text) {
  EnsureStarted();
  Forward<GpuEntry::GPUdisplayText>(text);
}
GPU_EXPORT void GPUdisplayFlags(unsigned long flags) {
  EnsureStarted();
  Forward<GpuEntry::GPUdisplayFlags>(flags);
}
GPU_EXPORT long GPUfreeze(u32 mode, void* state) {
  EnsureStarted();
  return Forward<GpuEntry::GPUfreeze>(mode, state);
}
GPU_EXPORT long GPUshowScreenPic(unsigned char* picture) {
  EnsureStarted();
  return Forward<GpuEntry::GPUshowScreenPic>(picture);
}
GPU_EXPORT long GPUgetScreenPic(unsigned char* picture) {
  EnsureStarted();
  return Forward<GpuEntry::GPUgetScreenPic>(picture);
}

// The Linux hosts' own entries. The ones called per frame or per line start nothing.
GPU_EXPORT void GPUkeypressed(int key) {
  EnsureStarted();
  Forward<GpuEntry::GPUkeypressed>(key);
}
GPU_EXPORT void GPUtoggleDebug() {
  EnsureStarted();
  Forward<GpuEntry::GPUtoggleDebug>();
}
GPU_EXPORT void GPUclearDynarec(void (*callback)()) {
  EnsureStarted();
  Forward<GpuEntry::GPUclearDynarec>(callback);
}
GPU_EXPORT void GPUhSync(int line) { Forward<GpuEntry::GPUhSync>(line); }
GPU_EXPORT void GPUvBlank(int active) { Forward<GpuEntry::GPUvBlank>(active); }
GPU_EXPORT void GPUvisualVibration(u32 small, u32 big) {
  EnsureStarted();
  Forward<GpuEntry::GPUvisualVibration>(small, big);
}
GPU_EXPORT void GPUcursor(int player, int x, int y) { Forward<GpuEntry::GPUcursor>(player, x, y); }
GPU_EXPORT void GPUaddVertex(short sx, short sy, std::int64_t fx, std::int64_t fy, std::int64_t fz) {
  Forward<GpuEntry::GPUaddVertex>(sx, sy, fx, fy, fz);
}
GPU_EXPORT void GPUsetSpeed(float speed) {
  EnsureStarted();
  Forward<GpuEntry::GPUsetSpeed>(speed);
}
