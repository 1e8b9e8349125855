// The engines and the text-to-block rule as the DLL builds them, timed by a plain loop under Wine,
// each beside the baseline of the native benchmark (EngineWorkloads.h) measured in the same run:
// the walk's own reads and stores replayed at their real widths, or for text-to-block the same
// lines scanned and words stored without the rule's checks. Target: each walk within 2x of its
// baseline, and a 127-code walk far below 1 microsecond.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "EngineWorkloads.h"
#include "Engines.h"

namespace brisvane::bench {
namespace {

// The best of five rounds, each long enough for the clock, in nanoseconds per call.
template <typename Body>
double NanosecondsPerCall(Body body) {
  using Clock = std::chrono::steady_clock;
  long calls = 1;
  for (;;) {
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < calls; ++i) {
      body();
      ClobberMemory();
    }
    if (Clock::now() - start > std::chrono::milliseconds(50)) break;
    calls *= 2;
  }
  double best = 0;
  for (int round = 0; round < 5; ++round) {
    const Clock::time_point start = Clock::now();
    for (long i = 0; i < calls; ++i) {
      body();
      ClobberMemory();
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(calls);
    if (round == 0 || ns < best) best = ns;
  }
  return best;
}

void Report(const char* workload, const char* routine, double ns, double baselineNs) {
  std::printf("%-18s %-16s %10.1f %12.1f %7.2fx\n", workload, routine, ns, baselineNs, ns / baselineNs);
}

}  // namespace
}  // namespace brisvane::bench

int main() {
  using namespace brisvane;
  using namespace brisvane::bench;
  static std::vector<std::uint8_t> ram(kMainRamBytes);
  std::uint8_t* const ramData = ram.data();
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(ramData);

  std::printf("%-18s %-16s %10s %12s %8s\n", "workload", "routine", "ns", "baseline ns", "ratio");

  const Workload standardMix = MixedWalk(false);
  SetUpRam(ramData, standardMix);
  Report("MixedWalk127", "Standard", NanosecondsPerCall([&] { StandardEngine(base, standardMix.block.data()); }),
         NanosecondsPerCall([&] { ReplayAccesses(ramData, standardMix.replay); }));

  const Workload parMix = MixedWalk(true);
  SetUpRam(ramData, parMix);
  Report("ParMixedWalk127", "PAR Compatible",
         NanosecondsPerCall([&] { ParCompatibleEngine(base, parMix.block.data()); }),
         NanosecondsPerCall([&] { ReplayAccesses(ramData, parMix.replay); }));

  const Workload longSerial = LongSerialWrite();
  SetUpRam(ramData, longSerial);
  Report("SerialWrite4095", "Standard", NanosecondsPerCall([&] { StandardEngine(base, longSerial.block.data()); }),
         NanosecondsPerCall([&] { PlainStrideStores(ramData, 0x10000, 4, kLongSerialElements, 7, 3); }));

  const std::vector<std::string> lines = CodeLines130();
  CodeBlock block{};
  Report("TextToBlock130", "TextToBlock", NanosecondsPerCall([&] { TextToBlock(lines, block, kMaxCodes); }),
         NanosecondsPerCall([&] { ScanLinesPlainly(lines, block); }));
  return 0;
}
