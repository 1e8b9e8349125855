// The ten fallbacks with the Linux hosts' signatures; each is checked against its entry's.
#include "Fallbacks.h"

namespace brisvane {
namespace {

long InitFallback() { return 0; }
long ShutdownFallback() { return 0; }
void MakeSnapshotFallback() {}

// The data entries are read afresh at every word: the table may be rebound between calls.
void WriteDataMemFallback(std::uint32_t* words, int count) {
  for (int i = 0; i < count; ++i) {
    if (auto writeData = EntryOf<EntryPointer<GpuEntry::GPUwriteData>>(GpuEntry::GPUwriteData)) writeData(words[i]);
  }
}

void ReadDataMemFallback(std::uint32_t* words, int count) {
  for (int i = 0; i < count; ++i) {
    if (auto readData = EntryOf<EntryPointer<GpuEntry::GPUreadData>>(GpuEntry::GPUreadData)) words[i] = readData();
  }
}

void DisplayTextFallback(char*) {}
void DisplayFlagsFallback(unsigned long) {}
long FreezeFallback(std::uint32_t, void*) { return 0; }
long ShowScreenPicFallback(unsigned char*) { return 0; }
long GetScreenPicFallback(unsigned char*) { return 0; }

template <GpuEntry entry>
FallbackEntry Fallback(EntryPointer<entry> proc) {
  return {entry, reinterpret_cast<GpuProc>(proc)};
}

}  // namespace

const FallbackEntry kFallbacks[10] = {
    Fallback<GpuEntry::GPUinit>(&InitFallback),
    Fallback<GpuEntry::GPUshutdown>(&ShutdownFallback),
    Fallback<GpuEntry::GPUmakeSnapshot>(&MakeSnapshotFallback),
    Fallback<GpuEntry::GPUwriteDataMem>(&WriteDataMemFallback),
    Fallback<GpuEntry::GPUreadDataMem>(&ReadDataMemFallback),
    Fallback<GpuEntry::GPUdisplayText>(&DisplayTextFallback),
    Fallback<GpuEntry::GPUdisplayFlags>(&DisplayFlagsFallback),
    Fallback<GpuEntry::GPUfreeze>(&FreezeFallback),
    Fallback<GpuEntry::GPUshowScreenPic>(&ShowScreenPicFallback),
    Fallback<GpuEntry::GPUgetScreenPic>(&GetScreenPicFallback),
};

}  // namespace brisvane
