// A "Next" step must stay well under a frame's time even at its largest: all 2 MiB of 8-bit
// candidates, every word of the bit set live. Its baseline reads the same two snapshots once with
// memcmp, the least any comparison of them can cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "RamSearch.h"

namespace {

using namespace brisvane;

// Two frames of a game: the second differs from the first in a byte every 4 KiB, far enough
// apart that nearly every candidate word survives the step. memcmp stops at the first difference,
// so its baseline compares the first frame with an equal copy and reads all of both.
struct Frames {
  Frames() {
    std::vector<std::uint8_t> first(kMainRamBytes), second;
    for (std::uint32_t i = 0; i < kMainRamBytes; ++i) first[i] = std::uint8_t(i * 2654435761u >> 24);
    second = first;
    for (std::uint32_t i = 0; i < kMainRamBytes; i += 4096) second[i] = std::uint8_t(second[i] + 1);
    copy = first;
    before = std::make_shared<const std::vector<std::uint8_t>>(std::move(first));
    after = std::make_shared<const std::vector<std::uint8_t>>(std::move(second));
  }
  RamSnapshot before;
  RamSnapshot after;
  std::vector<std::uint8_t> copy;
};

const Frames& TwoFrames() {
  static const Frames frames;
  return frames;
}

void BM_PlainMemcmpOfTwoSnapshots(benchmark::State& state) {
  const Frames& frames = TwoFrames();
  for (auto _ : state) {
    int order = std::memcmp(frames.before->data(), frames.copy.data(), kMainRamBytes);
    benchmark::DoNotOptimize(order);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kMainRamBytes);
}
BENCHMARK(BM_PlainMemcmpOfTwoSnapshots)->Unit(benchmark::kMillisecond);

// Each iteration steps from a full candidate set and undoes the step, so every one starts alike.
void NextOverAll8Bit(benchmark::State& state, bool isSigned, SearchFilter filter) {
  const Frames& frames = TwoFrames();
  RamSearch search;
  search.Start(frames.before, {ValueSize::Bits8, isSigned});
  for (auto _ : state) {
    search.Next(frames.after, filter);
    benchmark::DoNotOptimize(search.CandidateCount());
    search.Undo();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kMainRamBytes);
}

void BM_Next8BitUnchangedOver2MiB(benchmark::State& state) { NextOverAll8Bit(state, false, {Comparison::Unchanged, 0}); }
BENCHMARK(BM_Next8BitUnchangedOver2MiB)->Unit(benchmark::kMillisecond);

void BM_Next8BitSignedGreaterOver2MiB(benchmark::State& state) {
  NextOverAll8Bit(state, true, {Comparison::Greater, 0x10});
}
BENCHMARK(BM_Next8BitSignedGreaterOver2MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
