// PAR Compatible engine. A code is one pair (address word, value word); the whole top byte of the
// address word chooses it, bits 0-23 are the RAM offset:
//   10oooooo ----vvvv  16-bit increment       11oooooo ----vvvv  16-bit decrement
//   20oooooo ------vv  8-bit increment        21oooooo ------vv  8-bit decrement
//   30oooooo ------vv  8-bit write            80oooooo ----vvvv  16-bit write
//   C0oooooo ----vvvv  gate: the walk ends unless the 16-bit value equals v
//   D0..D3   ----vvvv  16-bit test: equal, not equal, less than, greater than v (unsigned)
//   E0..E3   ------vv  8-bit test, likewise
// A failed test skips to the next write pair: every pair up to and including the next one whose
// first digit is 1, 2, 3 or 8 is passed over.
// Serial write, two pairs:  50--ccss ----iiii  then  WWoooooo vvvvvvvv
//   c writes (8 bits), s bytes apart, starting at offset o with value v, adding i each time;
//   WW is the whole top byte: 30 writes 8 bits, 80 16 bits, anything else (90 too) nothing.
// Copy, two pairs:  C2ssssss -----nnn  then  --dddddd --------
//   n bytes (12 bits) from offset s to offset d, one at a time upwards.
// Every other type byte does nothing; there is no 32-bit write.
#include "CodeWalk.h"
#include "DecodedCode.h"
#include "Engines.h"
#include "SerialWrite.h"
#include "WriteCodes.h"

namespace brisvane {

namespace {

enum class ParCode : std::uint8_t {
  Increment16 = 0x10,
  Decrement16 = 0x11,
  Increment8 = 0x20,
  Decrement8 = 0x21,
  Write8 = kWrite8CodeType,
  SerialWrite = 0x50,
  Write16 = kWrite16CodeType,
  NoWrite32 = 0x90,
  Gate16 = 0xC0,
  Copy = 0xC2,
  Equal16 = 0xD0,
  NotEqual16 = 0xD1,
  Less16 = 0xD2,
  Greater16 = 0xD3,
  Equal8 = 0xE0,
  NotEqual8 = 0xE1,
  Less8 = 0xE2,
  Greater8 = 0xE3,
};

enum class Comparison { Equal, NotEqual, Less, Greater };

bool Holds(Comparison comparison, std::uint32_t actual, std::uint32_t wanted) {
  switch (comparison) {
    case Comparison::Equal: return actual == wanted;
    case Comparison::NotEqual: return actual != wanted;
    case Comparison::Less: return actual < wanted;
    case Comparison::Greater: return actual > wanted;
  }
  return false;
}

SerialWidth ParSerialWidth(std::uint8_t widthCode) {
  switch (widthCode) {
    case 0x30: return SerialWidth::Bits8;
    case 0x80: return SerialWidth::Bits16;
    default: return SerialWidth::None;  // 90 too: this engine never writes 32 bits
  }
}

void Write8Step(EmuRam ram, CodePair pair) { ram.Write8(RamOffset(pair), std::uint8_t(pair.value)); }
void Write16Step(EmuRam ram, CodePair pair) { ram.Write16(RamOffset(pair), std::uint16_t(pair.value)); }

// `delta` is added modulo the width: a decrement passes the value word's negation.
void Add16Step(EmuRam ram, CodePair pair, std::uint32_t delta) {
  std::uint16_t actual = 0;
  if (ram.Read16(RamOffset(pair), actual)) ram.Write16(RamOffset(pair), std::uint16_t(actual + delta));
}

void Add8Step(EmuRam ram, CodePair pair, std::uint32_t delta) {
  std::uint8_t actual = 0;
  if (ram.Read8(RamOffset(pair), actual)) ram.Write8(RamOffset(pair), std::uint8_t(actual + delta));
}

// A test whose RAM read is refused does not hold.
void Test16Step(EmuRam ram, CodePair pair, CodeWalk& walk, Comparison comparison) {
  std::uint16_t actual = 0;
  if (!ram.Read16(RamOffset(pair), actual) || !Holds(comparison, actual, std::uint16_t(pair.value))) {
    walk.SkipToNextWrite();
  }
}

void Test8Step(EmuRam ram, CodePair pair, CodeWalk& walk, Comparison comparison) {
  std::uint8_t actual = 0;
  if (!ram.Read8(RamOffset(pair), actual) || !Holds(comparison, actual, std::uint8_t(pair.value))) {
    walk.SkipToNextWrite();
  }
}

void Gate16Step(EmuRam ram, CodePair pair, CodeWalk& walk) {
  std::uint16_t actual = 0;
  if (!ram.Read16(RamOffset(pair), actual) || actual != std::uint16_t(pair.value)) walk.End();
}

void SerialWriteStep(EmuRam ram, CodePair first, CodeWalk& walk) {
  CodePair second{};
  if (!walk.TakeSecond(second)) return;
  WriteSerial(ram, SerialRun{ParSerialWidth(TopByte(second)), RamOffset(second), first.address & 0xFF,
                             (first.address >> 8) & 0xFF, second.value, first.value & 0xFFFF});
}

// Upwards one byte at a time, so a destination just above the source repeats the first bytes.
void CopyStep(EmuRam ram, CodePair first, CodeWalk& walk) {
  CodePair second{};
  if (!walk.TakeSecond(second)) return;
  const std::uint32_t source = RamOffset(first);
  const std::uint32_t destination = RamOffset(second);
  const std::uint32_t length = first.value & 0xFFF;
  for (std::uint32_t k = 0; k < length; ++k) {
    std::uint8_t byte = 0;
    if (ram.Read8(source + k, byte)) ram.Write8(destination + k, byte);
  }
}

void ApplyParCode(CodePair pair, CodeWalk& walk, EmuRam ram) {
  switch (static_cast<ParCode>(TypeByte(pair))) {
    case ParCode::Increment16: Add16Step(ram, pair, pair.value); break;
    case ParCode::Decrement16: Add16Step(ram, pair, 0u - pair.value); break;
    case ParCode::Increment8: Add8Step(ram, pair, pair.value); break;
    case ParCode::Decrement8: Add8Step(ram, pair, 0u - pair.value); break;
    case ParCode::Write8: Write8Step(ram, pair); break;
    case ParCode::SerialWrite: SerialWriteStep(ram, pair, walk); break;
    case ParCode::Write16: Write16Step(ram, pair); break;
    case ParCode::Gate16: Gate16Step(ram, pair, walk); break;
    case ParCode::Copy: CopyStep(ram, pair, walk); break;
    case ParCode::Equal16: Test16Step(ram, pair, walk, Comparison::Equal); break;
    case ParCode::NotEqual16: Test16Step(ram, pair, walk, Comparison::NotEqual); break;
    case ParCode::Less16: Test16Step(ram, pair, walk, Comparison::Less); break;
    case ParCode::Greater16: Test16Step(ram, pair, walk, Comparison::Greater); break;
    case ParCode::Equal8: Test8Step(ram, pair, walk, Comparison::Equal); break;
    case ParCode::NotEqual8: Test8Step(ram, pair, walk, Comparison::NotEqual); break;
    case ParCode::Less8: Test8Step(ram, pair, walk, Comparison::Less); break;
    case ParCode::Greater8: Test8Step(ram, pair, walk, Comparison::Greater); break;
    case ParCode::NoWrite32:
      break;
    default:
      break;  // the other 238 type bytes are no code of this engine
  }
}

// Where a failed test at `at` lands: past the next write pair, or the end of the list.
int PastNextWrite(const std::uint8_t* codeBlock, int at, int end) {
  for (int next = at + 1; next < end; ++next) {
    if (IsParWritePair(AddressWord(codeBlock, next))) return next + 1;
  }
  return end;
}

DecodedCode OnePairCode(CodeEffect effect, CodePair pair, std::uint32_t width, std::uint32_t value) {
  DecodedCode code;
  code.effect = effect;
  code.width = width;
  code.offset = RamOffset(pair);
  code.value = value;
  return code;
}

DecodedCode TestCode(const std::uint8_t* codeBlock, CodePair pair, int at, int end, std::uint32_t width,
                     TestKind test) {
  DecodedCode code = OnePairCode(CodeEffect::Test, pair, width, pair.value & (width == 1 ? 0xFF : 0xFFFF));
  code.test = test;
  code.failPair = PastNextWrite(codeBlock, at, end);
  return code;
}

// A gate that does not hold ends the walk: a test whose failure goes to the end of the list.
DecodedCode GateCode(CodePair pair, int end) {
  DecodedCode code = OnePairCode(CodeEffect::Test, pair, 2, pair.value & 0xFFFF);
  code.failPair = end;
  return code;
}

DecodedCode TwoPairCode(const std::uint8_t* codeBlock, CodePair first, int at, int end) {
  DecodedCode code;
  CodePair second{};
  if (!TakeSecondPair(codeBlock, at, end, code, second)) return code;
  if (TypeByte(first) == std::uint8_t(ParCode::SerialWrite)) {
    code.effect = CodeEffect::Serial;
    code.serial = SerialRun{ParSerialWidth(TopByte(second)), RamOffset(second), first.address & 0xFF,
                            (first.address >> 8) & 0xFF, second.value, first.value & 0xFFFF};
  } else {
    code.effect = CodeEffect::Copy;
    code.offset = RamOffset(first);
    code.destination = RamOffset(second);
    code.length = first.value & 0xFFF;
  }
  return code;
}

}  // namespace

DecodedCode DecodeParCode(const std::uint8_t* codeBlock, int at, int end) {
  const CodePair pair = PairAt(codeBlock, at);
  switch (static_cast<ParCode>(TypeByte(pair))) {
    case ParCode::Increment16: return OnePairCode(CodeEffect::Add, pair, 2, pair.value);
    case ParCode::Decrement16: return OnePairCode(CodeEffect::Add, pair, 2, 0u - pair.value);
    case ParCode::Increment8: return OnePairCode(CodeEffect::Add, pair, 1, pair.value);
    case ParCode::Decrement8: return OnePairCode(CodeEffect::Add, pair, 1, 0u - pair.value);
    case ParCode::Write8: return OnePairCode(CodeEffect::Store, pair, 1, pair.value & 0xFF);
    case ParCode::Write16: return OnePairCode(CodeEffect::Store, pair, 2, pair.value & 0xFFFF);
    case ParCode::SerialWrite:
    case ParCode::Copy: return TwoPairCode(codeBlock, pair, at, end);
    case ParCode::Gate16: return GateCode(pair, end);
    case ParCode::Equal16: return TestCode(codeBlock, pair, at, end, 2, TestKind::Equal);
    case ParCode::NotEqual16: return TestCode(codeBlock, pair, at, end, 2, TestKind::NotEqual);
    case ParCode::Less16: return TestCode(codeBlock, pair, at, end, 2, TestKind::Less);
    case ParCode::Greater16: return TestCode(codeBlock, pair, at, end, 2, TestKind::Greater);
    case ParCode::Equal8: return TestCode(codeBlock, pair, at, end, 1, TestKind::Equal);
    case ParCode::NotEqual8: return TestCode(codeBlock, pair, at, end, 1, TestKind::NotEqual);
    case ParCode::Less8: return TestCode(codeBlock, pair, at, end, 1, TestKind::Less);
    case ParCode::Greater8: return TestCode(codeBlock, pair, at, end, 1, TestKind::Greater);
    case ParCode::NoWrite32:
      break;
    default:
      break;  // the other 238 type bytes are no code of this engine
  }
  return DecodedCode{};
}

void ParCompatibleEngine(std::uintptr_t ramBase, const std::uint8_t* codeBlock) {
  WalkCodeBlock(ramBase, codeBlock, ApplyParCode);
}

}  // namespace brisvane
