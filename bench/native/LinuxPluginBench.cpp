// What libgpuBrisvane.so adds to each host call: the same calls through it and straight into the
// wrapped plugin it loaded, in one run. The wrapped plugin is the tests' probe plugin, whose
// entries do next to nothing, so the difference is the wrapper's own work.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using u32 = std::uint32_t;

constexpr int kCalls = 50'000'000;

volatile u32 gSink;

template <class Body>
double NanosecondsPerCall(Body body) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) body();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count() / kCalls);
  }
  return best;
}

void Report(const char* what, double wrapped, double direct, double limit) {
  std::printf("%-46s %6.2f ns through brisvane, %6.2f ns direct: +%5.2f ns (target at most +%.0f ns)\n", what,
              wrapped, direct, wrapped - direct, limit);
}

template <class Signature>
Signature* Entry(void* library, const char* name) {
  return reinterpret_cast<Signature*>(dlsym(library, name));
}

}  // namespace

int main() {
  char pattern[] = "/tmp/brisvane-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path folder = pattern;
  fs::copy_file(BRISVANE_LINUX_PLUGIN, folder / "libgpuBrisvane.so");
  fs::copy_file(BRISVANE_PROBE_PLUGIN, folder / "libgpuProbe.so");
  std::ofstream(folder / "brisvane.cfg") << "LibName = libgpuProbe.so\n";
  setenv("BRISVANE_CONFIG_DIR", folder.c_str(), 1);

  void* brisvane = dlopen((folder / "libgpuBrisvane.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!brisvane) return 1;
  Entry<long()>(brisvane, "GPUinit")();
  // The very library brisvane bound: opening the same file again hands back the same one.
  void* wrapped = dlopen((folder / "libgpuProbe.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!wrapped) return 1;

  auto* ram = static_cast<u32*>(mmap(nullptr, 0x200000, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  auto* dmaChain = Entry<long(u32*, u32)>(brisvane, "GPUdmaChain");
  auto* directDmaChain = Entry<long(u32*, u32)>(wrapped, "GPUdmaChain");
  // The base is captured, then the codes switched off: both trigger slots hold the no-op engine.
  dmaChain(ram, 0);
  Entry<long()>(brisvane, "GPUclose")();

  auto* readStatus = Entry<u32()>(brisvane, "GPUreadStatus");
  auto* directReadStatus = Entry<u32()>(wrapped, "GPUreadStatus");
  auto* writeData = Entry<void(u32)>(brisvane, "GPUwriteData");
  auto* directWriteData = Entry<void(u32)>(wrapped, "GPUwriteData");
  auto* updateLace = Entry<void()>(brisvane, "GPUupdateLace");
  auto* directUpdateLace = Entry<void()>(wrapped, "GPUupdateLace");

  std::printf("== forwarding, %d calls, best of 5 rounds\n", kCalls);
  Report("GPUreadStatus (no argument, a word back)", NanosecondsPerCall([&] { gSink = readStatus(); }),
         NanosecondsPerCall([&] { gSink = directReadStatus(); }), 1);
  Report("GPUwriteData (one word)", NanosecondsPerCall([&] { writeData(7); }),
         NanosecondsPerCall([&] { directWriteData(7); }), 1);
  std::printf("== trigger path with the no-op slot\n");
  Report("GPUupdateLace", NanosecondsPerCall([&] { updateLace(); }),
         NanosecondsPerCall([&] { directUpdateLace(); }), 2);
  Report("GPUdmaChain", NanosecondsPerCall([&] { gSink = u32(dmaChain(ram, 0)); }),
         NanosecondsPerCall([&] { gSink = u32(directDmaChain(ram, 0)); }), 2);

  dlclose(wrapped);
  dlclose(brisvane);
  munmap(ram, 0x200000);
  fs::remove_all(folder);
  return 0;
}
