// Extended engine: every code type the players' cheat files use. The whole top byte of the address
// word chooses the code, bits 0-23 are the RAM offset; 32-bit values are the whole value word.
//   30 80 90   write 8, 16, 32 bits              10/11 20/21 60/61  add/subtract 16, 8, 32 bits
//   31/32 81/82 91/92  set bits (OR) / clear bits (AND NOT), 8, 16, 32 bits
//   D0-D3 E0-E3 A0-A3  test 16, 8, 32 bits: equal, not equal, less, greater (unsigned)
//   C0 A4 C3 C4 C5 C6  master tests: 16-bit equal, 32-bit equal, 8-bit less, greater, 16-bit less,
//                      greater; when one fails, the rest of its cheat or group does not run
//   C1 ----vvvv        the rest of the cheat waits until v x 0.3 runs after the codes were taken
//   50--ccss iiii + 30/80/90 pair   slide: c writes, s bytes apart, each value i more
//   53-D-cccc ssssiiii + 30/80/90 pair   long slide: D bit 4 steps down, bit 0 counts down
//   B0cccsss iiiiiiii + 30/80/90 pair    the Standard engine's serial write
//   C2ssssss ----nnnn + --dddddd pair    copy n bytes upwards
//   A6/A7 yyyyzzzz (16 bits), A8 ----yyzz (8 bits)   write z where the value is y; A7 and A8 put y
//                      back when the codes switch off, where they wrote and z still stands
//   F0 AAaaHHhh: 8-bit, below h write a, above H write A    F1/F2 HHHHhhhh: 16-bit clamp into h..H,
//   or roll round (below h write H, above H write h)   F3 HHHHhhhh + AAAAaaaa pair: 16-bit, below
//   h write a, above H write A    F5 wwwwvvvv: where the value is v write w, where it is w write v
//   51 52              cheat registers (RegisterStep.h)
//   D4-D7              pad tests: never hold, since a GPU plugin sees no pad
//   1F A5              scratchpad writes: not run, only main RAM is known
//   00                 no effect: the group separator and the cheat boundary (BlockMarks.h)
// A cheat runs from a cheat boundary (or the block's start) to the next boundary; a group inside
// it ends at a group separator. A block with no marks is one cheat.
#include "plugin/engines/DecodedCode.h"
#include "shared/BlockMarks.h"
#include "shared/WriteCodes.h"

namespace brisvane {

namespace {

enum class ExtendedCode : std::uint8_t {
  Mark = 0x00,
  Increment16 = 0x10,
  Decrement16 = 0x11,
  Scratchpad16 = 0x1F,
  Increment8 = 0x20,
  Decrement8 = 0x21,
  Write8 = kWrite8CodeType,
  SetBits8 = 0x31,
  ClearBits8 = 0x32,
  Slide = 0x50,
  Registers = 0x51,
  RegisterTest = 0x52,
  LongSlide = 0x53,
  Increment32 = 0x60,
  Decrement32 = 0x61,
  Write16 = kWrite16CodeType,
  SetBits16 = 0x81,
  ClearBits16 = 0x82,
  Write32 = 0x90,
  SetBits32 = 0x91,
  ClearBits32 = 0x92,
  Equal32 = 0xA0,
  NotEqual32 = 0xA1,
  Less32 = 0xA2,
  Greater32 = 0xA3,
  MasterEqual32 = 0xA4,
  Scratchpad32 = 0xA5,
  WriteIfEqual16 = 0xA6,
  RestoringWrite16 = 0xA7,
  RestoringWrite8 = 0xA8,
  SerialWrite = 0xB0,
  MasterEqual16 = 0xC0,
  Delay = 0xC1,
  Copy = 0xC2,
  MasterLess8 = 0xC3,
  MasterGreater8 = 0xC4,
  MasterLess16 = 0xC5,
  MasterGreater16 = 0xC6,
  Equal16 = 0xD0,
  NotEqual16 = 0xD1,
  Less16 = 0xD2,
  Greater16 = 0xD3,
  PadTest = 0xD4,
  PadMasterEqual = 0xD5,
  PadMasterNotEqual = 0xD6,
  PadBitsMaster = 0xD7,
  Equal8 = 0xE0,
  NotEqual8 = 0xE1,
  Less8 = 0xE2,
  Greater8 = 0xE3,
  Clamp8 = 0xF0,
  ClampLimits16 = 0xF1,
  ClampRollRound16 = 0xF2,
  ClampTwoPair16 = 0xF3,
  Toggle16 = 0xF5,
};

constexpr bool IsCheatBoundary(CodePair pair) { return brisvane::IsCheatBoundary(pair.address, pair.value); }
constexpr bool IsGroupSeparator(CodePair pair) { return brisvane::IsGroupSeparator(pair.address, pair.value); }
constexpr bool IsMark(CodePair pair) { return IsBlockMark(pair.address, pair.value); }

// The tests a failed test passes over as one chain (D4, which never holds, among them).
constexpr bool IsChainTest(CodePair pair) {
  const std::uint8_t type = pair.TypeByte();
  return (type >= 0xD0 && type <= 0xD4) || (type >= 0xE0 && type <= 0xE3) || (type >= 0xA0 && type <= 0xA3);
}

constexpr bool IsTwoPairCode(CodePair pair) {
  switch (static_cast<ExtendedCode>(pair.TypeByte())) {
    case ExtendedCode::Slide:
    case ExtendedCode::LongSlide:
    case ExtendedCode::SerialWrite:
    case ExtendedCode::Copy:
    case ExtendedCode::ClampTwoPair16:
      return true;
    default:
      return false;
  }
}

// The mark that ends the cheat (or, with groups, the group) the pair at `at` belongs to, or the
// list's end. Landing on a mark is landing after it: a mark does nothing.
int ScopeEnd(const std::uint8_t* codeBlock, int at, int end, bool groups) {
  for (int next = at + 1; next < end; ++next) {
    const CodePair pair = PairAt(codeBlock, next);
    if (IsCheatBoundary(pair) || (groups && IsGroupSeparator(pair))) return next;
  }
  return end;
}

// A failed test passes over the rest of its chain of tests and then one whole code: a slide, copy
// or other two-pair code counts whole, and a failed test before it never runs its second pair.
// PCSX-Reloaded passes over exactly one code, so a failed test followed by another test still runs
// the write after them; DuckStation passes over the chain but only the first pair of a two-pair
// code, whose second pair then runs as a write. Neither ever reaches past a mark here.
int PastChainAndOneCode(const std::uint8_t* codeBlock, int at, int end) {
  int next = at + 1;
  while (next < end && IsChainTest(PairAt(codeBlock, next))) ++next;
  if (next >= end) return end;
  const CodePair code = PairAt(codeBlock, next);
  if (IsMark(code)) return next;
  const int past = next + (IsTwoPairCode(code) ? 2 : 1);
  return past < end ? past : end;
}

std::uint32_t ValueOfWidth(CodePair pair, std::uint32_t width) {
  return width == 1 ? pair.Value8() : width == 2 ? pair.Value16() : pair.value;
}

DecodedCode ChainTestCode(const std::uint8_t* codeBlock, CodePair pair, int at, int end, std::uint32_t width,
                          CodeComparison comparison) {
  DecodedCode code = OnePairCode(CodeEffect::Test, pair, width, ValueOfWidth(pair, width));
  code.comparison = comparison;
  code.failPair = PastChainAndOneCode(codeBlock, at, end);
  return code;
}

// DuckStation's master tests skip to the next group separator or the end of their cheat; the
// other peers know none. Our PAR Compatible engine's C0 ends the whole walk instead.
DecodedCode MasterTestCode(const std::uint8_t* codeBlock, CodePair pair, int at, int end, std::uint32_t width,
                           CodeComparison comparison) {
  DecodedCode code = OnePairCode(CodeEffect::Test, pair, width, ValueOfWidth(pair, width));
  code.comparison = comparison;
  code.failPair = ScopeEnd(codeBlock, at, end, true);
  return code;
}

DecodedCode NeverHolds(int failPair) {
  DecodedCode code;
  code.effect = CodeEffect::Skip;
  code.failPair = failPair;
  return code;
}

// DuckStation counts the frames since the game started; the delay here counts the runs of the
// list since it was taken (the codes switched on, or new codes taken), so it holds after every
// pause as the codes' own documentation has it ("4000-5000 = 20-30 s" after switching on). Like
// DuckStation it holds the whole rest of the cheat, groups and all.
DecodedCode DelayCode(const std::uint8_t* codeBlock, CodePair pair, int at, int end) {
  DecodedCode code;
  code.effect = CodeEffect::Delay;
  code.value = pair.Value16();
  code.failPair = ScopeEnd(codeBlock, at, end, false);
  return code;
}

// Slide 50: the step is unsigned 8 bits and the increment 16 bits, as DuckStation and our PAR
// Compatible engine read them; PCSX-Reloaded reads the step as signed and the increment as signed
// 8 bits, Beetle PSX the increment as 8 bits (17 real slides step by 0x80 or more, 15 add more than
// 0xFF). A 90 second pair writes the whole value word, 32 bits; DuckStation writes its 16-bit value
// at 32 bits, the other peers nothing.
// Long slide 53: a 16-bit count, step and increment, stepping down when bit 20 of the address word
// is set and counting down when bit 16 is (DuckStation's only).
DecodedCode SlideCode(const std::uint8_t* codeBlock, CodePair first, int at, int end) {
  DecodedCode code;
  CodePair second{};
  if (!TakeSecondPair(codeBlock, at, end, code, second)) return code;
  code.effect = CodeEffect::Serial;
  const SerialWidth width = SecondPairWidth(second.TypeByte());
  switch (static_cast<ExtendedCode>(first.TypeByte())) {
    case ExtendedCode::LongSlide: {
      const std::uint32_t step = first.AddressBit(20) ? 0u - first.ValueHigh16() : first.ValueHigh16();
      const std::uint32_t increment = first.AddressBit(16) ? 0u - first.Value16() : first.Value16();
      code.serial = SerialRun{width, second.RamOffset(), step, first.AddressLow16(), second.value, increment};
      break;
    }
    case ExtendedCode::SerialWrite:
      code.serial = SerialRun{width, second.RamOffset(), first.AddressLow16(), first.AddressBits16To27(),
                              second.value, first.value};
      break;
    default:
      code.serial = SerialRun{width, second.RamOffset(), first.AddressByte0(), first.AddressByte1(), second.value,
                              first.Value16()};
      break;
  }
  return code;
}

// A 16-bit length, as all three peers read it; our PAR Compatible engine's C2 keeps 12 bits.
DecodedCode CopyCode(const std::uint8_t* codeBlock, CodePair first, int at, int end) {
  DecodedCode code;
  CodePair second{};
  if (!TakeSecondPair(codeBlock, at, end, code, second)) return code;
  code.effect = CodeEffect::Copy;
  code.offset = first.RamOffset();
  code.destination = second.RamOffset();
  code.length = first.Value16();
  return code;
}

// A6 and A7 compare and write 16 bits, A8 8 bits. DuckStation puts back the compared value at
// switch-off wherever the written value stands, whether or not this code wrote it; here only a
// code that wrote since its codes were taken does.
DecodedCode WriteIfEqualCode(CodePair pair, CodeEffect effect, std::uint32_t width) {
  DecodedCode code = OnePairCode(effect, pair, width, width == 1 ? pair.Value8() : pair.Value16());
  code.expected = width == 1 ? pair.ValueByte1() : pair.ValueHigh16();
  return code;
}

DecodedCode ClampCode(CodePair pair, std::uint32_t width, ClampRange range) {
  DecodedCode code = OnePairCode(CodeEffect::Clamp, pair, width, 0);
  code.clamp = range;
  return code;
}

// F3: the values to store come from the second pair's value word, its address word is not read.
DecodedCode TwoPairClampCode(const std::uint8_t* codeBlock, CodePair first, int at, int end) {
  DecodedCode code;
  CodePair second{};
  if (!TakeSecondPair(codeBlock, at, end, code, second)) return code;
  code = ClampCode(first, 2, {first.Value16(), first.ValueHigh16(), second.Value16(), second.ValueHigh16()});
  code.pairs = 2;
  return code;
}

DecodedCode ToggleCode(CodePair pair) {
  DecodedCode code = OnePairCode(CodeEffect::Toggle, pair, 2, pair.ValueHigh16());
  code.expected = pair.Value16();
  return code;
}

DecodedCode RegisterCode(const std::uint8_t* codeBlock, CodePair pair, int at, int end, CodeEffect effect) {
  DecodedCode code;
  code.effect = effect;
  code.registerStep = RegisterStep{std::uint8_t(pair.AddressByte2()), std::uint8_t(pair.AddressByte0()),
                                   std::uint8_t(pair.AddressByte1()), std::uint8_t(pair.Value8()), pair.value};
  // A register test is a master test, as in DuckStation.
  if (effect == CodeEffect::RegisterTest) code.failPair = ScopeEnd(codeBlock, at, end, true);
  return code;
}

}  // namespace

DecodedCode DecodeExtendedCode(const std::uint8_t* codeBlock, int at, int end) {
  const CodePair pair = PairAt(codeBlock, at);
  switch (static_cast<ExtendedCode>(pair.TypeByte())) {
    case ExtendedCode::Write8: return OnePairCode(CodeEffect::Store, pair, 1, pair.Value8());
    case ExtendedCode::Write16: return OnePairCode(CodeEffect::Store, pair, 2, pair.Value16());
    case ExtendedCode::Write32: return OnePairCode(CodeEffect::Store, pair, 4, pair.value);
    case ExtendedCode::Increment16: return OnePairCode(CodeEffect::Add, pair, 2, pair.value);
    case ExtendedCode::Decrement16: return OnePairCode(CodeEffect::Add, pair, 2, 0u - pair.value);
    case ExtendedCode::Increment8: return OnePairCode(CodeEffect::Add, pair, 1, pair.value);
    case ExtendedCode::Decrement8: return OnePairCode(CodeEffect::Add, pair, 1, 0u - pair.value);
    case ExtendedCode::Increment32: return OnePairCode(CodeEffect::Add, pair, 4, pair.value);
    case ExtendedCode::Decrement32: return OnePairCode(CodeEffect::Add, pair, 4, 0u - pair.value);
    case ExtendedCode::SetBits8: return OnePairCode(CodeEffect::SetBits, pair, 1, pair.Value8());
    case ExtendedCode::SetBits16: return OnePairCode(CodeEffect::SetBits, pair, 2, pair.Value16());
    case ExtendedCode::SetBits32: return OnePairCode(CodeEffect::SetBits, pair, 4, pair.value);
    case ExtendedCode::ClearBits8: return OnePairCode(CodeEffect::ClearBits, pair, 1, pair.Value8());
    case ExtendedCode::ClearBits16: return OnePairCode(CodeEffect::ClearBits, pair, 2, pair.Value16());
    case ExtendedCode::ClearBits32: return OnePairCode(CodeEffect::ClearBits, pair, 4, pair.value);
    case ExtendedCode::Equal16: return ChainTestCode(codeBlock, pair, at, end, 2, CodeComparison::Equal);
    case ExtendedCode::NotEqual16: return ChainTestCode(codeBlock, pair, at, end, 2, CodeComparison::NotEqual);
    case ExtendedCode::Less16: return ChainTestCode(codeBlock, pair, at, end, 2, CodeComparison::Less);
    case ExtendedCode::Greater16: return ChainTestCode(codeBlock, pair, at, end, 2, CodeComparison::Greater);
    case ExtendedCode::Equal8: return ChainTestCode(codeBlock, pair, at, end, 1, CodeComparison::Equal);
    case ExtendedCode::NotEqual8: return ChainTestCode(codeBlock, pair, at, end, 1, CodeComparison::NotEqual);
    case ExtendedCode::Less8: return ChainTestCode(codeBlock, pair, at, end, 1, CodeComparison::Less);
    case ExtendedCode::Greater8: return ChainTestCode(codeBlock, pair, at, end, 1, CodeComparison::Greater);
    case ExtendedCode::Equal32: return ChainTestCode(codeBlock, pair, at, end, 4, CodeComparison::Equal);
    case ExtendedCode::NotEqual32: return ChainTestCode(codeBlock, pair, at, end, 4, CodeComparison::NotEqual);
    case ExtendedCode::Less32: return ChainTestCode(codeBlock, pair, at, end, 4, CodeComparison::Less);
    case ExtendedCode::Greater32: return ChainTestCode(codeBlock, pair, at, end, 4, CodeComparison::Greater);
    case ExtendedCode::MasterEqual16: return MasterTestCode(codeBlock, pair, at, end, 2, CodeComparison::Equal);
    case ExtendedCode::MasterEqual32: return MasterTestCode(codeBlock, pair, at, end, 4, CodeComparison::Equal);
    case ExtendedCode::MasterLess8: return MasterTestCode(codeBlock, pair, at, end, 1, CodeComparison::Less);
    case ExtendedCode::MasterGreater8: return MasterTestCode(codeBlock, pair, at, end, 1, CodeComparison::Greater);
    case ExtendedCode::MasterLess16: return MasterTestCode(codeBlock, pair, at, end, 2, CodeComparison::Less);
    case ExtendedCode::MasterGreater16: return MasterTestCode(codeBlock, pair, at, end, 2, CodeComparison::Greater);
    case ExtendedCode::Delay: return DelayCode(codeBlock, pair, at, end);
    case ExtendedCode::Slide:
    case ExtendedCode::LongSlide:
    case ExtendedCode::SerialWrite: return SlideCode(codeBlock, pair, at, end);
    case ExtendedCode::Copy: return CopyCode(codeBlock, pair, at, end);
    case ExtendedCode::WriteIfEqual16: return WriteIfEqualCode(pair, CodeEffect::StoreIfEqual, 2);
    case ExtendedCode::RestoringWrite16: return WriteIfEqualCode(pair, CodeEffect::RestoringStoreIfEqual, 2);
    case ExtendedCode::RestoringWrite8: return WriteIfEqualCode(pair, CodeEffect::RestoringStoreIfEqual, 1);
    case ExtendedCode::Clamp8:
      return ClampCode(pair, 1, {pair.Value8(), pair.ValueByte1(), pair.ValueByte2(), pair.ValueByte3()});
    case ExtendedCode::ClampLimits16:
      return ClampCode(pair, 2, {pair.Value16(), pair.ValueHigh16(), pair.Value16(), pair.ValueHigh16()});
    case ExtendedCode::ClampRollRound16:
      return ClampCode(pair, 2, {pair.Value16(), pair.ValueHigh16(), pair.ValueHigh16(), pair.Value16()});
    case ExtendedCode::ClampTwoPair16: return TwoPairClampCode(codeBlock, pair, at, end);
    case ExtendedCode::Toggle16: return ToggleCode(pair);
    case ExtendedCode::Registers: return RegisterCode(codeBlock, pair, at, end, CodeEffect::Register);
    case ExtendedCode::RegisterTest: return RegisterCode(codeBlock, pair, at, end, CodeEffect::RegisterTest);
    // DuckStation reads the pads; a GPU plugin never sees them, so these never hold: D4 as a test
    // of the chain, the others as master tests.
    case ExtendedCode::PadTest: return NeverHolds(PastChainAndOneCode(codeBlock, at, end));
    case ExtendedCode::PadMasterEqual:
    case ExtendedCode::PadMasterNotEqual:
    case ExtendedCode::PadBitsMaster: return NeverHolds(ScopeEnd(codeBlock, at, end, true));
    case ExtendedCode::Scratchpad16:
    case ExtendedCode::Scratchpad32:
    case ExtendedCode::Mark:
      break;
    default:
      break;  // the other type bytes (F4 and F6 among them) are no code of this engine
  }
  return DecodedCode{};
}

}  // namespace brisvane
