#include "Fallbacks.h"

namespace brisvane {
namespace {

std::uint32_t __stdcall InitFallback() { return 0; }
std::uint32_t __stdcall ShutdownFallback() { return 0; }
std::uint32_t __stdcall MakeSnapshotFallback() { return 0; }

// The data entries are read afresh at every word: the table may be rebound between calls.
std::uint32_t __stdcall WriteDataMemFallback(std::uint32_t wordsAddress, std::uint32_t count) {
  const auto* words = reinterpret_cast<const std::uint32_t*>(wordsAddress);
  for (std::int32_t i = 0; i < std::int32_t(count); ++i) {
    if (GpuCall1 writeData = EntryOf<GpuCall1>(GpuEntry::GPUwriteData)) writeData(words[i]);
  }
  return 0;
}

std::uint32_t __stdcall ReadDataMemFallback(std::uint32_t wordsAddress, std::uint32_t count) {
  auto* words = reinterpret_cast<std::uint32_t*>(wordsAddress);
  for (std::int32_t i = 0; i < std::int32_t(count); ++i) {
    if (GpuCall0 readData = EntryOf<GpuCall0>(GpuEntry::GPUreadData)) words[i] = readData();
  }
  return 0;
}

std::uint32_t __stdcall DisplayTextFallback(std::uint32_t) { return 0; }
std::uint32_t __stdcall DisplayFlagsFallback(std::uint32_t) { return 0; }
std::uint32_t __stdcall FreezeFallback(std::uint32_t, std::uint32_t) { return 0; }
std::uint32_t __stdcall ShowScreenPicFallback(std::uint32_t) { return 0; }
std::uint32_t __stdcall GetScreenPicFallback(std::uint32_t) { return 0; }

template <class Call>
GpuProc AsProc(Call call) {
  return reinterpret_cast<GpuProc>(call);
}

}  // namespace

const FallbackEntry kFallbacks[10] = {
    {GpuEntry::GPUinit, AsProc(&InitFallback)},
    {GpuEntry::GPUshutdown, AsProc(&ShutdownFallback)},
    {GpuEntry::GPUmakeSnapshot, AsProc(&MakeSnapshotFallback)},
    {GpuEntry::GPUwriteDataMem, AsProc(&WriteDataMemFallback)},
    {GpuEntry::GPUreadDataMem, AsProc(&ReadDataMemFallback)},
    {GpuEntry::GPUdisplayText, AsProc(&DisplayTextFallback)},
    {GpuEntry::GPUdisplayFlags, AsProc(&DisplayFlagsFallback)},
    {GpuEntry::GPUfreeze, AsProc(&FreezeFallback)},
    {GpuEntry::GPUshowScreenPic, AsProc(&ShowScreenPicFallback)},
    {GpuEntry::GPUgetScreenPic, AsProc(&GetScreenPicFallback)},
};

}  // namespace brisvane
