#pragma once
// What a recording plugin received, in memory shared by every module of the process, so a
// test reads it without holding the plugin loaded (and sees it freed and loaded again).
#include <cstdint>

namespace recorder {

// GPU entries, in export order: the 26 of the interface, then the 7 hosts also look up.
constexpr int kEntryCount = 33;
constexpr std::uint32_t kAttached = 100;  // pseudo entries for the library's own load and unload
constexpr std::uint32_t kDetached = 101;
constexpr int kMaxCalls = 4096;
constexpr int kMaxArgs = 8;  // GPUaddVertex: two words and three 64-bit coordinates

struct RecordedCall {
  std::uint32_t entry;
  std::uint32_t tag;  // which plugin variant received it
  std::uint32_t args[kMaxArgs];  // the words as they were pushed, the first first
  std::uint32_t observed;  // GPUdmaChain: the RAM word at probeOffset as the call arrived
};

struct RecorderLog {
  std::uint32_t recording;  // 0: calls answer without being recorded (benchmarks)
  std::uint32_t results[kEntryCount];
  std::uint32_t readDataStep;  // added to the GPUreadData answer after each call, to tell words apart
  std::uint32_t probeRam;     // when not 0, GPUdmaChain reads its RAM argument at probeOffset
  std::uint32_t probeOffset;
  std::uint32_t callCount;
  RecordedCall calls[kMaxCalls];
};

// The log of this process, created zeroed (recording on) at first use.
RecorderLog& Log();
void ClearLog();  // forgets the calls, keeps results and the recording switch

}  // namespace recorder
