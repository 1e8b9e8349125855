// The demonstration emulator: loads a GPU plugin from its plugins folder as an emulator does,
// plays a scripted game over 2 MiB of main RAM, pauses twice (GPUclose) and shows what the
// codes did to the game's values.
#include <cstdio>
#include <cstring>
#include <string>

#include "DemoGame.h"
#include "GpuHost.h"
#include "RecorderLog.h"
#include "Win32.h"

namespace {

using host::u32;

constexpr int kFramesPerPhase = 12;

const char* const kEntryNames[recorder::kEntryCount] = {
    "PSEgetLibType", "PSEgetLibName", "PSEgetLibVersion", "GPUinit", "GPUshutdown", "GPUopen", "GPUclose",
    "GPUconfigure", "GPUabout", "GPUtest", "GPUwriteData", "GPUwriteStatus", "GPUreadData", "GPUreadStatus",
    "GPUdmaChain", "GPUgetMode", "GPUsetMode", "GPUupdateLace", "GPUmakeSnapshot", "GPUwriteDataMem",
    "GPUreadDataMem", "GPUdisplayText", "GPUdisplayFlags", "GPUfreeze", "GPUshowScreenPic", "GPUgetScreenPic",
};

void PrintForwardedCalls() {
  const recorder::RecorderLog& log = recorder::Log();
  u32 counts[recorder::kEntryCount] = {};
  for (u32 i = 0; i < log.callCount; ++i)
    if (log.calls[i].entry < u32(recorder::kEntryCount)) ++counts[log.calls[i].entry];
  std::printf("\nCalls that reached the wrapped plugin:\n");
  for (int e = 0; e < recorder::kEntryCount; ++e)
    if (counts[e]) std::printf("  %-18s x%u\n", kEntryNames[e], counts[e]);
}

void PlayPhase(host::GpuPluginHost& gpu, std::uint8_t* ram, int& frame, const char* phase) {
  std::printf("\n%s\n  frame  lives  timer  score\n", phase);
  for (int i = 0; i < kFramesPerPhase; ++i, ++frame) {
    host::PlayFrame(ram, frame);
    gpu.Call("GPUdmaChain", {u32(reinterpret_cast<std::uintptr_t>(ram)), 0});
    gpu.Call("GPUupdateLace");
    const host::GameValues v = host::ReadGame(ram);
    std::printf("  %5d  %5u  %5u  %u\n", frame, v.lives, v.timer, v.score);
  }
}

// What a player does while the game is paused, such as sending other codes from Vantrel.
void RunAndWait(const char* commandLine) {
  std::printf("\nDuring the pause: %s\n", commandLine);
  std::fflush(stdout);
  std::string command(commandLine);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("  (could not start it)\n");
    return;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: DemoHost <GPU plugin DLL> [--during-pause \"command line\"]\n");
    return 2;
  }
  const char* duringPause = argc >= 4 && std::strcmp(argv[2], "--during-pause") == 0 ? argv[3] : nullptr;
  recorder::Log();  // the wrapped plugin, if it records, reports into this process's log
  host::GpuPluginHost gpu(argv[1]);
  if (!gpu.IsLoaded()) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  const char* name = reinterpret_cast<const char*>(std::uintptr_t(gpu.Call("PSEgetLibName")));
  const u32 version = gpu.Call("PSEgetLibVersion");
  std::printf("Loaded %s: type %u, \"%s\", version %u, revision %u, build %u\n", argv[1],
              gpu.Call("PSEgetLibType"), name ? name : "", (version >> 16) & 0xFF, (version >> 8) & 0xFF,
              version & 0xFF);

  auto* ram = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 0x200000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  host::WriteGame(ram, host::GameValues{9, 999, 0});

  gpu.Call("GPUinit");
  gpu.Call("GPUopen", {0});
  int frame = 0;
  PlayPhase(gpu, ram, frame, "Playing; the codes are on from the start, with whatever codes are stored:");
  gpu.Call("GPUclose");
  if (duringPause) RunAndWait(duringPause);
  gpu.Call("GPUopen", {0});
  PlayPhase(gpu, ram, frame, "After the first pause (GPUclose): the codes are off, the game runs down:");
  gpu.Call("GPUclose");
  gpu.Call("GPUopen", {0});
  PlayPhase(gpu, ram, frame, "After the second pause: the codes are on again, read afresh from the registry:");
  gpu.Call("GPUclose");
  gpu.Call("GPUshutdown");
  PrintForwardedCalls();
  VirtualFree(ram, 0, MEM_RELEASE);
  return 0;
}
