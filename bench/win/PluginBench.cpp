// What the wrapper adds to each host call: the same calls through brisvane.dll and straight
// into the wrapped plugin, in one run, with the wrapped plugin's recording switched off.
#include <cstdio>
#include <cstring>

#include "BenchClock.h"
#include "GpuHost.h"
#include "PluginTestSupport.h"
#include "RecorderLog.h"
#include "SettingsStore.h"
#include "Win32.h"

namespace {

using host::u32;
using testing_support::PluginsFolder;

constexpr int kCalls = 10'000'000;

using bench::Seconds;

template <class Body>
double NanosecondsPerCall(int calls, Body body) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double start = Seconds();
    for (int i = 0; i < calls; ++i) body(i);
    best = std::min(best, (Seconds() - start) * 1e9 / calls);
  }
  return best;
}

void Report(const char* what, double wrapped, double direct) {
  std::printf("%-44s %7.2f ns through brisvane, %7.2f ns direct: +%5.2f ns, ratio %.2f\n", what, wrapped, direct,
              wrapped - direct, wrapped / direct);
}

// 127 PAR increments over 127 different counters: a full walk on every run.
brisvane::CodeBlock FullBlock() {
  brisvane::CodeBlock block{};
  for (int k = 0; k < brisvane::kMaxCodes; ++k) {
    brisvane::StoreLittleEndian32(block.data() + 8 * k, 0x10000000u | (0x1000u + 2u * k));
    brisvane::StoreLittleEndian32(block.data() + 8 * k + 4, 1);
  }
  return block;
}

void StoreBenchSettings(const brisvane::CodeBlock& codes, std::int32_t skip, std::int32_t trigger) {
  brisvane::PluginSettings settings;
  settings.Skip = skip;
  settings.Trigger = trigger;
  std::strcpy(settings.LibName, "rec_full.dll");
  settings.Engine = 1;
  settings.Codes = codes;
  brisvane::SaveAllSettings(settings);
}

// brisvane.dll as an emulator starts it: loaded, then asked its type, which starts it up.
struct StartedBrisvane : host::GpuPluginHost {
  StartedBrisvane() : host::GpuPluginHost(PluginsFolder() + "brisvane.dll") { Call("PSEgetLibType"); }
};

enum class Slot { NoOp, EngineRarely, EngineEveryCall };

struct TriggerRun {
  const char* label;
  Slot slot;
};

const TriggerRun kTriggerRuns[] = {
    {"no-op slot (codes switched off)", Slot::NoOp},
    {"PAR engine in the slot, Skip 1000", Slot::EngineRarely},
    {"127-code PAR engine on every call", Slot::EngineEveryCall},
};

// The trigger export is GPUdmaChain (Trigger 0) or GPUupdateLace (Trigger 1); either way the RAM
// base comes from one GPUdmaChain before the timing.
void MeasureTrigger(bool lace, const TriggerRun& run, std::uint8_t* ram) {
  const bool fullWalk = run.slot == Slot::EngineEveryCall;
  StoreBenchSettings(fullWalk ? FullBlock() : brisvane::CodeBlock{}, run.slot == Slot::EngineRarely ? 1000 : 0,
                     lace ? 1 : 0);
  StartedBrisvane gpu;
  host::GpuPluginHost wrapped(PluginsFolder() + "rec_full.dll");
  const u32 ramAddress = u32(reinterpret_cast<std::uintptr_t>(ram));
  auto dmaChain = gpu.Typed<host::Call2>("GPUdmaChain");
  auto updateLace = gpu.Typed<host::Call0>("GPUupdateLace");
  auto directDma = wrapped.Typed<host::Call2>("GPUdmaChain");
  auto directLace = wrapped.Typed<host::Call0>("GPUupdateLace");
  dmaChain(ramAddress, 0);
  if (run.slot == Slot::NoOp) gpu.Call("GPUclose");
  const int calls = fullWalk ? kCalls / 10 : kCalls;
  char what[96];
  std::snprintf(what, sizeof what, "%s, %s", lace ? "GPUupdateLace" : "GPUdmaChain", run.label);
  if (lace) {
    Report(what, NanosecondsPerCall(calls, [&](int) { updateLace(); }),
           NanosecondsPerCall(calls, [&](int) { directLace(); }));
  } else {
    Report(what, NanosecondsPerCall(calls, [&](int) { dmaChain(ramAddress, 0); }),
           NanosecondsPerCall(calls, [&](int) { directDma(ramAddress, 0); }));
  }
}

}  // namespace

int main() {
  recorder::Log().recording = 0;
  StoreBenchSettings(brisvane::CodeBlock{}, 0, 0);
  {
    StartedBrisvane gpu;
    host::GpuPluginHost wrapped(PluginsFolder() + "rec_full.dll");
    if (!gpu.IsLoaded() || !wrapped.IsLoaded()) {
      std::fprintf(stderr, "plugins missing beside the benchmark\n");
      return 1;
    }
    std::printf("Forwarding, %d calls each (best of 5 rounds):\n", kCalls);
    auto writeData = gpu.Typed<host::Call1>("GPUwriteData");
    auto readData = gpu.Typed<host::Call0>("GPUreadData");
    auto writeDataMem = gpu.Typed<host::Call2>("GPUwriteDataMem");
    auto directWrite = wrapped.Typed<host::Call1>("GPUwriteData");
    auto directRead = wrapped.Typed<host::Call0>("GPUreadData");
    auto directWriteMem = wrapped.Typed<host::Call2>("GPUwriteDataMem");
    u32 words[4] = {1, 2, 3, 4};
    const u32 wordsAddress = u32(reinterpret_cast<std::uintptr_t>(words));
    Report("GPUwriteData", NanosecondsPerCall(kCalls, [&](int i) { writeData(u32(i)); }),
           NanosecondsPerCall(kCalls, [&](int i) { directWrite(u32(i)); }));
    Report("GPUreadData", NanosecondsPerCall(kCalls, [&](int) { readData(); }),
           NanosecondsPerCall(kCalls, [&](int) { directRead(); }));
    Report("GPUwriteDataMem", NanosecondsPerCall(kCalls, [&](int) { writeDataMem(wordsAddress, 4); }),
           NanosecondsPerCall(kCalls, [&](int) { directWriteMem(wordsAddress, 4); }));
  }

  auto* ram = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 0x200000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  std::printf("\nTriggers (the RAM base captured by one GPUdmaChain first):\n");
  for (bool lace : {false, true})
    for (const TriggerRun& run : kTriggerRuns) MeasureTrigger(lace, run, ram);
  VirtualFree(ram, 0, MEM_RELEASE);
  return 0;
}
