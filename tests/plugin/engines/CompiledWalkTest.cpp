// The block decoded once against the walk over the decoded codes (the oracle): random blocks drawn
// from each engine's codes, and lists shaped like players' cheats, must leave every byte of fenced
// RAM alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/engines/CompiledCodes.h"
#include "shared/BlockMarks.h"
#include "tests/plugin/engines/EngineCase.h"
#include "tests/support/ShapedCheats.h"

namespace brisvane::testing {
namespace {

// Offsets where codes meet: a few counters that writes change and tests read, the last bytes of
// the 2 MiB and their mirrors, and what lies beyond 8 MiB.
std::uint32_t DrawOffset(ShapedRandom& random) {
  switch (random.Below(6)) {
    case 0:
    case 1: return 0x100 + random.Below(8);
    case 2: return 0x1FFFF0 + random.Below(16) + 0x200000 * random.Below(4);
    case 3: return 0x7FFFF0 + random.Below(0x20);
    case 4: return random.Below(0x1000000);
    default: return random.Below(0x200000);
  }
}

std::uint32_t DrawValue(ShapedRandom& random) {
  return random.Below(2) ? random.Below(4) * 0x01010101u : random.Next();
}

// A type from the engine's own codes most of the time, anything now and then; serial writes and
// copies get counts, steps and lengths that reach the end of RAM, delays values that hold for a
// few runs, register codes sub-types that mean something and a handful of registers.
std::uint32_t DrawAddress(ShapedRandom& random, EngineKind engine) {
  static const std::uint8_t kStandard[] = {0x30, 0x80, 0x90, 0xB0, 0xC0, 0xD0, 0xE0, 0x40};
  static const std::uint8_t kPar[] = {0x10, 0x11, 0x20, 0x21, 0x30, 0x50, 0x80, 0x90, 0xC0,
                                      0xC2, 0xD0, 0xD1, 0xD2, 0xD3, 0xE0, 0xE1, 0xE2, 0xE3};
  static const std::uint8_t kExtended[] = {
      0x00, 0x10, 0x11, 0x1F, 0x20, 0x21, 0x30, 0x31, 0x32, 0x50, 0x51, 0x52, 0x53, 0x60, 0x61, 0x80, 0x81,
      0x82, 0x90, 0x91, 0x92, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xB0, 0xC0, 0xC1, 0xC2,
      0xC3, 0xC4, 0xC5, 0xC6, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xE0, 0xE1, 0xE2, 0xE3, 0xF0,
      0xF1, 0xF2, 0xF3, 0xF5};
  static const std::uint8_t kRegisterSubTypes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x40, 0x41, 0x45,
                                                   0x46, 0x81, 0x83, 0x86, 0xC0, 0xC3, 0xC4, 0xC9, 0xCA, 0x10,
                                                   0x12, 0x50, 0x54, 0x90, 0x95, 0x20, 0xB0};
  std::uint32_t type = 0;
  if (random.Below(8) == 0) {
    type = random.Below(256);
  } else {
    switch (engine) {
      case EngineKind::Standard: type = kStandard[random.Below(sizeof kStandard)]; break;
      case EngineKind::ParCompatible: type = kPar[random.Below(sizeof kPar)]; break;
      case EngineKind::Extended: type = kExtended[random.Below(sizeof kExtended)]; break;
    }
  }
  if (engine == EngineKind::Standard && type == 0xB0) return 0xB0000000 | random.Below(0x1000) << 16 | random.Below(0x10000);
  if (engine == EngineKind::ParCompatible && type == 0x50) return 0x50000000 | random.Below(0x10000);
  if (engine == EngineKind::Extended) {
    switch (type) {
      case 0x00: return random.Below(2) ? kCheatBoundaryAddress : kGroupSeparatorAddress;
      case 0x50: return 0x50000000 | random.Below(0x10000);
      case 0x53: return 0x53000000 | random.Below(0x20) << 16 | random.Below(random.Below(8) ? 0x100 : 0x10000);
      case 0xB0: return 0xB0000000 | random.Below(0x100) << 16 | random.Below(0x10000);
      case 0x51:
      case 0x52:
        return type << 24 | std::uint32_t(kRegisterSubTypes[random.Below(sizeof kRegisterSubTypes)]) << 16 |
               random.Below(4) << 8 | random.Below(4);
      default: break;
    }
  }
  if (engine == EngineKind::Standard) type |= random.Below(16);  // bits 24-27 do not count
  return type << 24 | DrawOffset(random);
}

CodeBlock RandomBlock(ShapedRandom& random, EngineKind engine) {
  CodeBlock block{};
  const int pairs = 1 + int(random.Below(kPairCount));
  for (int pair = 0; pair < pairs; ++pair) {
    const std::uint32_t address = random.Below(40) == 0 ? 0 : DrawAddress(random, engine);
    std::uint32_t value = DrawValue(random);
    const std::uint32_t type = address >> 24;
    if (engine == EngineKind::Standard && address >> 28 == 0xE) value = (value & 0xFFFF0000) | random.Below(6);
    if (engine == EngineKind::ParCompatible && type == 0xC2) value = random.Below(0x2000);
    if (engine == EngineKind::Extended) {
      if (address == kCheatBoundaryAddress) value = kCheatBoundaryValue;
      if (address == kGroupSeparatorAddress) value = kGroupSeparatorValue;
      if (type == 0xC1) value = random.Below(8);
      if (type == 0xC2) value = random.Below(0x2000);
      if ((type == 0x51 || type == 0x52) && random.Below(2)) value = 0x100 + random.Below(8);
    }
    StoreLittleEndian32(block.data() + 8 * pair, address);
    StoreLittleEndian32(block.data() + 8 * pair + 4, value);
  }
  return block;
}

// RAM whose counters hold small values the tests compare with.
void SeedRam(RamImage& ram, ShapedRandom& random) {
  std::vector<Bytes> seeds;
  for (std::uint32_t offset : {0x100u, 0x1FFFF0u}) {
    Bytes run{offset, {}};
    for (int k = 0; k < 16; ++k) run.bytes.push_back(std::uint8_t(random.Below(4)));
    seeds.push_back(run);
  }
  ram.Set(seeds);
}

// Three runs, as three triggers make them, then the codes switched off: RAM compared after each.
void ExpectSameWalk(EngineKind engine, const CodeBlock& block, ShapedRandom& random, const std::string& what) {
  static RamImage walked, decoded;
  static CompiledCodes compiled;
  const RamImage clean;
  walked = clean;
  const std::uint32_t seed = random.Next();
  ShapedRandom seeding(seed);
  SeedRam(walked, seeding);
  decoded = walked;
  OracleState state;
  CompileCodeBlock(engine, block.data(), compiled);
  for (int run = 0; run <= 3; ++run) {
    if (run < 3) {
      WalkDecodedCodes(engine, walked.Base(), block.data(), state);
      RunCompiledCodes(decoded.Base(), compiled);
    } else {
      SwitchOffDecodedCodes(walked.Base(), state);
      RestoreSwitchedOffCodes(decoded.Base(), compiled);
    }
    const std::string differences = decoded.Differences(walked);
    ASSERT_TRUE(differences.empty()) << what << (run < 3 ? ", run " + std::to_string(run) : ", switched off")
                                     << ":\n" << differences;
  }
}

const EngineKind kEngines[] = {EngineKind::Standard, EngineKind::ParCompatible, EngineKind::Extended};

std::string NameOf(EngineKind engine) {
  switch (engine) {
    case EngineKind::Standard: return "Standard";
    case EngineKind::ParCompatible: return "PAR";
    case EngineKind::Extended: return "Extended";
  }
  return "";
}

TEST(CompiledWalk, RandomBlocksChangeRamAsTheWalkDoes) {
  for (const EngineKind engine : kEngines) {
    ShapedRandom random(11 + std::uint32_t(engine));
    for (int round = 0; round < 600; ++round) {
      const CodeBlock block = RandomBlock(random, engine);
      ExpectSameWalk(engine, block, random, NameOf(engine) + " block " + std::to_string(round));
    }
  }
}

TEST(CompiledWalk, ShapedCheatListsChangeRamAsTheWalkDoes) {
  const ShapedBlocks packed = PackShapedCheats(ShapedCheatList(2000, 7));
  ShapedRandom random(3);
  for (const EngineKind engine : kEngines) {
    for (std::size_t k = 0; k < packed.blocks.size(); k += 4) {
      ExpectSameWalk(engine, packed.blocks[k], random, "shaped block " + std::to_string(k));
    }
  }
}

// The rows where decoding once could go wrong: a test landing on a serial write's second pair, a
// test reading what an earlier code of the same walk wrote, runs of writes a test lands inside,
// writes gathered past a test that guards one write.
TEST(CompiledWalk, LandingsAndEarlierWritesAreTheWalks) {
  const Bytes counter{0x100, {0x05, 0x00}};
  const EngineCase standardRows[] = {
      {"a failed test lands on a serial write's second pair",
       {{0xD0000100, 0x9}, {0xB0020004, 0x1}, {0x30000300, 0x11}, {0x80000400, 0x2222}}, {counter},
       {{0x300, {0x11}}, {0x400, {0x22, 0x22}}}},
      {"a held test runs the serial write whole",
       {{0xD0000100, 0x5}, {0xB0020004, 0x1}, {0x30000300, 0x11}, {0x80000400, 0x2222}}, {counter},
       {{0x300, {0x11}}, {0x304, {0x12}}, {0x400, {0x22, 0x22}}}},
      {"a test reads what the walk wrote before it",
       {{0x80000100, 0x7}, {0xD0000100, 0x7}, {0x80000200, 0x1111}, {0x80000202, 0x2222}}, {counter},
       {{0x100, {0x07, 0x00}}, {0x200, {0x11, 0x11, 0x22, 0x22}}}},
      {"a counted test lands in the middle of a run of writes",
       {{0xE0000100, 0x00090002}, {0x80000200, 0x1}, {0x80000202, 0x2}, {0x80000204, 0x3}, {0x80000206, 0x4}},
       {counter}, {{0x204, {0x03, 0x00, 0x04, 0x00}}}},
      {"a failed test guarding one write keeps the writes around it",
       {{0x80000300, 0x1}, {0xD0000100, 0x9}, {0x80000200, 0x2}, {0x80000302, 0x3}}, {counter},
       {{0x300, {0x01, 0x00, 0x03, 0x00}}}},
      {"a failed test guarding the last write keeps the writes before it",
       {{0x80000300, 0x1}, {0xD0000100, 0x9}, {0x80000200, 0x2}}, {counter}, {{0x300, {0x01, 0x00}}}},
      {"a guarded write over a byte an earlier write changed",
       {{0x80000200, 0x1111}, {0xD0000100, 0x5}, {0x30000200, 0x22}, {0x80000300, 0x3}}, {counter},
       {{0x200, {0x22, 0x11}}, {0x300, {0x03, 0x00}}}},
      {"guarded writes in a row, the middle one's test failing",
       {{0xD0000100, 0x5}, {0x80000200, 0x1111}, {0xD0000100, 0x9}, {0x80000202, 0x2222}, {0xD0000100, 0x5},
        {0x80000204, 0x3333}},
       {counter}, {{0x200, {0x11, 0x11}}, {0x204, {0x33, 0x33}}}},
      {"a guarded write's test reads what the guarded write before it stored",
       {{0xD0000100, 0x5}, {0x80000100, 0x7}, {0xD0000100, 0x7}, {0x80000200, 0x1}}, {counter},
       {{0x100, {0x07, 0x00}}, {0x200, {0x01, 0x00}}}},
      {"a serial write reaching past the end wraps into the mirror",
       {{0xB0040008, 0x1}, {0x801FFFF8, 0x10}}, {},
       {{0x1FFFF8, {0x10, 0x00}}, {0x0, {0x11, 0x00}}, {0x8, {0x12, 0x00}}, {0x10, {0x13, 0x00}}}},
  };
  for (const EngineCase& row : standardRows) ExpectWalk(EngineKind::Standard, row);
  const EngineCase parRows[] = {
      {"a copy across the end of the 2 MiB", {{0xC21FFFFE, 0x4}, {0x80000300, 0x0}},
       {{0x1FFFFE, {0xA1, 0xA2}}, {0x0, {0xA3, 0xA4}}}, {{0x300, {0xA1, 0xA2, 0xA3, 0xA4}}}},
      {"an increment the test after it reads", {{0x10000100, 0x1}, {0xD0000100, 0x6}, {0x80000200, 0x1111}},
       {counter}, {{0x100, {0x06, 0x00}}, {0x200, {0x11, 0x11}}}},
      {"an increment of a guarded write's target", {{0xD0000100, 0x5}, {0x80000200, 0x10}, {0x10000200, 0x1}},
       {counter}, {{0x200, {0x11, 0x00}}}},
      {"an increment of a pending write's target", {{0x30000201, 0x20}, {0x80000200, 0x10}, {0x10000200, 0x1}},
       {}, {{0x200, {0x11, 0x00}}}},
      {"a failed test passes a run of tests and lands after the write",
       {{0xD0000100, 0x9}, {0xE0000100, 0x5}, {0x30000200, 0x1}, {0x30000201, 0x2}}, {counter},
       {{0x201, {0x02}}}},
  };
  for (const EngineCase& row : parRows) ExpectWalk(EngineKind::ParCompatible, row);
}

}  // namespace
}  // namespace brisvane::testing
