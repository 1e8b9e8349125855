// Standard engine. A code is one pair (address word, value word); the first hex digit of the
// address word chooses it, bits 0-23 are the RAM offset, bits 24-27 are ignored:
//   3-oooooo ------vv   8-bit write            C-oooooo ------vv  8-bit equal test
//   8-oooooo ----vvvv   16-bit write           D-oooooo ----vvvv  16-bit equal test
//   9-oooooo vvvvvvvv   32-bit write           E-oooooo vvvvnnnn  16-bit equal test with count
// A failed C or D test passes over the next pair, a failed E test over the next n pairs.
// Serial write, two pairs:  Bcccssss iiiiiiii  then  WWoooooo vvvvvvvv
//   c writes (12 bits), s bytes apart, starting at offset o with value v, adding i each time;
//   WW is the whole top byte: 30 writes 8 bits, 80 16 bits, 90 32 bits, anything else nothing.
// Digits 0, 1, 2, 4, 5, 6, 7, A and F do nothing.
#include "CodeWalk.h"
#include "DecodedCode.h"
#include "Engines.h"
#include "SerialWrite.h"

namespace brisvane {

namespace {

enum class StandardCode : std::uint8_t {
  None0 = 0x0,
  None1 = 0x1,
  None2 = 0x2,
  Write8 = 0x3,
  None4 = 0x4,
  None5 = 0x5,
  None6 = 0x6,
  None7 = 0x7,
  Write16 = 0x8,
  Write32 = 0x9,
  NoneA = 0xA,
  SerialWrite = 0xB,
  Equal8 = 0xC,
  Equal16 = 0xD,
  Equal16Count = 0xE,
  NoneF = 0xF,
};

SerialWidth StandardSerialWidth(std::uint8_t widthCode) {
  switch (widthCode) {
    case 0x30: return SerialWidth::Bits8;
    case 0x80: return SerialWidth::Bits16;
    case 0x90: return SerialWidth::Bits32;
    default: return SerialWidth::None;  // 31, 81, 91 and the rest write nothing
  }
}

void Write8Step(EmuRam ram, CodePair pair) { ram.Write8(RamOffset(pair), std::uint8_t(pair.value)); }
void Write16Step(EmuRam ram, CodePair pair) { ram.Write16(RamOffset(pair), std::uint16_t(pair.value)); }
void Write32Step(EmuRam ram, CodePair pair) { ram.Write32(RamOffset(pair), pair.value); }

// A test whose RAM read is refused does not hold.
void Equal8Step(EmuRam ram, CodePair pair, CodeWalk& walk) {
  std::uint8_t actual = 0;
  if (!ram.Read8(RamOffset(pair), actual) || actual != std::uint8_t(pair.value)) walk.PassOver(1);
}

void Equal16Step(EmuRam ram, CodePair pair, CodeWalk& walk) {
  std::uint16_t actual = 0;
  if (!ram.Read16(RamOffset(pair), actual) || actual != std::uint16_t(pair.value)) walk.PassOver(1);
}

void Equal16CountStep(EmuRam ram, CodePair pair, CodeWalk& walk) {
  std::uint16_t actual = 0;
  if (!ram.Read16(RamOffset(pair), actual) || actual != std::uint16_t(pair.value >> 16)) {
    walk.PassOver(pair.value & 0xFFFF);
  }
}

void SerialWriteStep(EmuRam ram, CodePair first, CodeWalk& walk) {
  CodePair second{};
  if (!walk.TakeSecond(second)) return;
  WriteSerial(ram, SerialRun{StandardSerialWidth(TopByte(second)), RamOffset(second),
                             first.address & 0xFFFF, (first.address >> 16) & 0xFFF, second.value,
                             first.value});
}

void ApplyStandardCode(CodePair pair, CodeWalk& walk, EmuRam ram) {
  switch (static_cast<StandardCode>(TypeDigit(pair))) {
    case StandardCode::Write8: Write8Step(ram, pair); break;
    case StandardCode::Write16: Write16Step(ram, pair); break;
    case StandardCode::Write32: Write32Step(ram, pair); break;
    case StandardCode::SerialWrite: SerialWriteStep(ram, pair, walk); break;
    case StandardCode::Equal8: Equal8Step(ram, pair, walk); break;
    case StandardCode::Equal16: Equal16Step(ram, pair, walk); break;
    case StandardCode::Equal16Count: Equal16CountStep(ram, pair, walk); break;
    case StandardCode::None0:
    case StandardCode::None1:
    case StandardCode::None2:
    case StandardCode::None4:
    case StandardCode::None5:
    case StandardCode::None6:
    case StandardCode::None7:
    case StandardCode::NoneA:
    case StandardCode::NoneF:
      break;
  }
}

DecodedCode StoreCode(CodePair pair, std::uint32_t width, std::uint32_t value) {
  DecodedCode code;
  code.effect = CodeEffect::Store;
  code.width = width;
  code.offset = RamOffset(pair);
  code.value = value;
  return code;
}

// A failed test passes over `count` pairs, never past the end of the list.
DecodedCode EqualTestCode(CodePair pair, int at, int end, std::uint32_t width, std::uint32_t wanted,
                          std::uint32_t count) {
  DecodedCode code;
  code.effect = CodeEffect::Test;
  code.width = width;
  code.offset = RamOffset(pair);
  code.value = wanted;
  code.failPair = std::uint32_t(end - at - 1) < count ? end : at + 1 + int(count);
  return code;
}

}  // namespace

DecodedCode DecodeStandardCode(const std::uint8_t* codeBlock, int at, int end) {
  const CodePair pair = PairAt(codeBlock, at);
  switch (static_cast<StandardCode>(TypeDigit(pair))) {
    case StandardCode::Write8: return StoreCode(pair, 1, pair.value & 0xFF);
    case StandardCode::Write16: return StoreCode(pair, 2, pair.value & 0xFFFF);
    case StandardCode::Write32: return StoreCode(pair, 4, pair.value);
    case StandardCode::SerialWrite: {
      DecodedCode code;
      CodePair second{};
      if (!TakeSecondPair(codeBlock, at, end, code, second)) return code;
      code.effect = CodeEffect::Serial;
      code.serial = SerialRun{StandardSerialWidth(TopByte(second)), RamOffset(second), pair.address & 0xFFFF,
                              (pair.address >> 16) & 0xFFF, second.value, pair.value};
      return code;
    }
    case StandardCode::Equal8: return EqualTestCode(pair, at, end, 1, pair.value & 0xFF, 1);
    case StandardCode::Equal16: return EqualTestCode(pair, at, end, 2, pair.value & 0xFFFF, 1);
    case StandardCode::Equal16Count: return EqualTestCode(pair, at, end, 2, pair.value >> 16, pair.value & 0xFFFF);
    case StandardCode::None0:
    case StandardCode::None1:
    case StandardCode::None2:
    case StandardCode::None4:
    case StandardCode::None5:
    case StandardCode::None6:
    case StandardCode::None7:
    case StandardCode::NoneA:
    case StandardCode::NoneF:
      break;
  }
  return DecodedCode{};
}

void StandardEngine(std::uintptr_t ramBase, const std::uint8_t* codeBlock) {
  WalkCodeBlock(ramBase, codeBlock, ApplyStandardCode);
}

}  // namespace brisvane
