#pragma once
// The engine workloads both benchmark programs time, each with its baseline: a straight loop
// doing the same number of plain stores, without decoding or bounds checks.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CodeBlock.h"
#include "CodeText.h"
#include "EmuRam.h"

namespace brisvane::bench {

// Keeps the compiler from dropping or merging stores across a benchmark's iterations.
inline void ClobberMemory() { asm volatile("" : : : "memory"); }

struct Store {
  std::uint32_t offset;
  std::uint16_t value;
};

// A code block, the RAM it expects, and the stores the walk makes: the baseline replays them.
struct Workload {
  CodeBlock block{};
  std::vector<Store> stores;
  std::vector<Store> ramSetup;
};

inline void PutPair(CodeBlock& block, int pair, std::uint32_t address, std::uint32_t value) {
  StoreLittleEndian32(block.data() + 8 * pair, address);
  StoreLittleEndian32(block.data() + 8 * pair + 4, value);
}

inline constexpr std::uint32_t kSerialElementsInMix = 16;

// 127 codes: a serial write of 16 elements, then writes of each width and tests that hold.
// `par` picks the PAR Compatible forms of the same codes (its 32-bit write becomes an increment).
inline Workload MixedWalk(bool par) {
  Workload w;
  int pair = 0;
  PutPair(w.block, pair++, par ? 0x50001004 : 0xB0101004, 0x1);  // 16 writes, 4 bytes apart
  PutPair(w.block, pair++, 0x80010000, 0x100);
  for (std::uint32_t k = 0; k < kSerialElementsInMix; ++k) w.stores.push_back({0x10000 + 4 * k, std::uint16_t(0x100 + k)});
  w.ramSetup.push_back({0x20000, 0x1234});
  for (std::uint32_t i = 0; pair < kMaxCodes; ++i) {
    const std::uint32_t offset = 0x1000 + 8 * i;
    switch (i % 5) {
      case 0: PutPair(w.block, pair++, 0x30000000 | offset, i); break;
      case 1: PutPair(w.block, pair++, 0x80000000 | offset, i); break;
      case 2: PutPair(w.block, pair++, (par ? 0x10000000 : 0x90000000) | offset, i); break;
      case 3: PutPair(w.block, pair++, 0xD0020000, 0x1234); break;  // holds: the next pair runs
      case 4: PutPair(w.block, pair++, 0x80000000 | offset, i); break;
    }
    if (i % 5 != 3) w.stores.push_back({offset, std::uint16_t(i)});
  }
  return w;
}

inline constexpr std::uint32_t kLongSerialElements = 4095;

// The Standard engine's longest serial write: 4095 16-bit values 4 bytes apart.
inline Workload LongSerialWrite() {
  Workload w;
  PutPair(w.block, 0, 0xB0000004 | kLongSerialElements << 16, 0x3);
  PutPair(w.block, 1, 0x80010000, 0x7);
  for (std::uint32_t k = 0; k < kLongSerialElements; ++k) w.stores.push_back({0x10000 + 4 * k, std::uint16_t(7 + 3 * k)});
  return w;
}

inline void SetUpRam(std::uint8_t* ram, const Workload& w) {
  std::memset(ram, 0, kRamBytes);
  for (const Store& s : w.ramSetup) std::memcpy(ram + s.offset, &s.value, sizeof s.value);
}

// The baseline: the walk's stores, replayed.
__attribute__((noinline)) inline void PlainStores(std::uint8_t* ram, const Store* stores, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) std::memcpy(ram + stores[i].offset, &stores[i].value, 2);
}

// The baseline of the serial write: the same stores in a counted loop.
__attribute__((noinline)) inline void PlainStrideStores(std::uint8_t* ram, std::uint32_t offset, std::uint32_t step,
                                                        std::uint32_t count, std::uint16_t value,
                                                        std::uint16_t increment) {
  for (std::uint32_t k = 0; k < count; ++k) {
    std::memcpy(ram + offset, &value, 2);
    offset += step;
    value = std::uint16_t(value + increment);
  }
}

// 130 code lines, the first 127 taken, as a memo or a code file gives them.
inline std::vector<std::string> CodeLines130() {
  std::vector<std::string> lines;
  for (std::uint32_t i = 0; i < 130; ++i) lines.push_back(FormatCodeLine(0x80010000 + 2 * i, 0x1000 + i));
  return lines;
}

inline constexpr std::size_t kTextWords = 2 * kMaxCodes + 1;  // 127 pairs and a terminating word

// Baseline of text-to-block: the same number of word stores into the block.
__attribute__((noinline)) inline void PlainWordStores(CodeBlock& block, std::size_t words) {
  for (std::size_t i = 0; i < words; ++i) StoreLittleEndian32(block.data() + 4 * i, std::uint32_t(i));
}

}  // namespace brisvane::bench
