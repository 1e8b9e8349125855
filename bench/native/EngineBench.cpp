// The engines and the text-to-block rule, each beside a baseline measured in the same run: for a
// walk, straight loops making the walk's own reads and stores at their real widths; for
// text-to-block, the same lines scanned and the same words stored without the rule's checks.
// Target: each walk within 2x of its baseline, and a 127-code walk far below 1 microsecond.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "EngineWorkloads.h"
#include "Engines.h"

namespace brisvane::bench {
namespace {

const char kBaseline[] = "baseline";

std::vector<std::uint8_t>& Ram() {
  static std::vector<std::uint8_t> ram(kMainRamBytes);
  return ram;
}

void Walk(benchmark::State& state, EngineRoutine engine, const Workload* workload) {
  SetUpRam(Ram().data(), *workload);
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(Ram().data());
  for (auto _ : state) {
    engine(base, workload->block.data());
    ClobberMemory();
  }
}

void ReplayWalkAccesses(benchmark::State& state, const Workload* workload) {
  SetUpRam(Ram().data(), *workload);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReplayAccesses(Ram().data(), workload->replay));
    ClobberMemory();
  }
}

void StrideStores(benchmark::State& state) {
  for (auto _ : state) {
    PlainStrideStores(Ram().data(), 0x10000, 4, kLongSerialElements, 7, 3);
    ClobberMemory();
  }
}

void ParseLines(benchmark::State& state) {
  const std::vector<std::string> lines = CodeLines130();
  CodeBlock block{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(TextToBlock(lines, block, kMaxCodes));
    ClobberMemory();
  }
}

void ScanLines(benchmark::State& state) {
  const std::vector<std::string> lines = CodeLines130();
  CodeBlock block{};
  for (auto _ : state) {
    ScanLinesPlainly(lines, block);
    ClobberMemory();
  }
}

// Console output as usual, then each workload's best time beside its baseline's best.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const std::size_t slash = name.find('/');
      double& best = times_[name.substr(0, slash)][name.substr(slash + 1)];
      const double ns = run.GetAdjustedRealTime();
      if (best == 0 || ns < best) best = ns;
    }
  }

  void PrintRatios() const {
    std::printf("\n%-22s %-16s %12s %12s %8s\n", "workload", "routine", "ns", "baseline ns", "ratio");
    for (const auto& [workload, routines] : times_) {
      const auto baseline = routines.find(kBaseline);
      if (baseline == routines.end()) continue;
      for (const auto& [routine, ns] : routines) {
        if (routine == kBaseline) continue;
        std::printf("%-22s %-16s %12.1f %12.1f %7.2fx\n", workload.c_str(), routine.c_str(), ns,
                    baseline->second, ns / baseline->second);
      }
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace
}  // namespace brisvane::bench

int main(int argc, char** argv) {
  using namespace brisvane;
  using namespace brisvane::bench;
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  std::printf("note: built with AddressSanitizer; the timed code itself is not instrumented\n");
#endif
#endif
  static const Workload standardMix = MixedWalk(false);
  static const Workload parMix = MixedWalk(true);
  static const Workload longSerial = LongSerialWrite();

  benchmark::RegisterBenchmark("MixedWalk127/Standard", Walk, StandardEngine, &standardMix);
  benchmark::RegisterBenchmark("MixedWalk127/baseline", ReplayWalkAccesses, &standardMix);
  benchmark::RegisterBenchmark("ParMixedWalk127/PAR Compatible", Walk, ParCompatibleEngine, &parMix);
  benchmark::RegisterBenchmark("ParMixedWalk127/baseline", ReplayWalkAccesses, &parMix);
  benchmark::RegisterBenchmark("SerialWrite4095/Standard", Walk, StandardEngine, &longSerial);
  benchmark::RegisterBenchmark("SerialWrite4095/baseline", StrideStores);
  benchmark::RegisterBenchmark("TextToBlock130/TextToBlock", ParseLines);
  benchmark::RegisterBenchmark("TextToBlock130/baseline", ScanLines);

  // Other programs share the machine: the best of several repetitions is the figure that counts.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  args.insert(args.begin() + 1, repetitions);
  int argCount = int(args.size());
  benchmark::Initialize(&argCount, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
