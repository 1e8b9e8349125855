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
#include "plugin/engines/DecodedCode.h"
#include "shared/WriteCodes.h"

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

// 90 too writes nothing: this engine never writes 32 bits.
SerialWidth ParSerialWidth(std::uint8_t widthCode) {
  const SerialWidth width = SecondPairWidth(widthCode);
  return width == SerialWidth::Bits32 ? SerialWidth::None : width;
}

// A write pair ends a failed test's skip: only the first digit counts here, unlike the engine's
// choice of code (12, 1F, 8F end a skip).
constexpr bool IsWritePair(CodePair pair) {
  const std::uint8_t digit = pair.TypeDigit();
  return digit == 0x1 || digit == 0x2 || digit == 0x3 || digit == 0x8;
}

// Where a failed test at `at` lands: past the next write pair, or the end of the list.
int PastNextWrite(const std::uint8_t* codeBlock, int at, int end) {
  for (int next = at + 1; next < end; ++next) {
    if (IsWritePair(PairAt(codeBlock, next))) return next + 1;
  }
  return end;
}

DecodedCode TestCode(const std::uint8_t* codeBlock, CodePair pair, int at, int end, std::uint32_t width,
                     CodeComparison comparison) {
  DecodedCode code = OnePairCode(CodeEffect::Test, pair, width, width == 1 ? pair.Value8() : pair.Value16());
  code.comparison = comparison;
  code.failPair = PastNextWrite(codeBlock, at, end);
  return code;
}

// A gate that does not hold ends the walk: a test whose failure goes to the end of the list.
DecodedCode GateCode(CodePair pair, int end) {
  DecodedCode code = OnePairCode(CodeEffect::Test, pair, 2, pair.Value16());
  code.failPair = end;
  return code;
}

DecodedCode TwoPairCode(const std::uint8_t* codeBlock, CodePair first, int at, int end) {
  DecodedCode code;
  CodePair second{};
  if (!TakeSecondPair(codeBlock, at, end, code, second)) return code;
  if (first.TypeByte() == std::uint8_t(ParCode::SerialWrite)) {
    code.effect = CodeEffect::Serial;
    code.serial = SerialRun{ParSerialWidth(second.TypeByte()), second.RamOffset(), first.AddressByte0(),
                            first.AddressByte1(), second.value, first.Value16()};
  } else {
    code.effect = CodeEffect::Copy;
    code.offset = first.RamOffset();
    code.destination = second.RamOffset();
    code.length = first.Value12();
  }
  return code;
}

}  // namespace

// An increment or decrement passes the value word or its negation: either is added modulo the width.
DecodedCode DecodeParCode(const std::uint8_t* codeBlock, int at, int end) {
  const CodePair pair = PairAt(codeBlock, at);
  switch (static_cast<ParCode>(pair.TypeByte())) {
    case ParCode::Increment16: return OnePairCode(CodeEffect::Add, pair, 2, pair.value);
    case ParCode::Decrement16: return OnePairCode(CodeEffect::Add, pair, 2, 0u - pair.value);
    case ParCode::Increment8: return OnePairCode(CodeEffect::Add, pair, 1, pair.value);
    case ParCode::Decrement8: return OnePairCode(CodeEffect::Add, pair, 1, 0u - pair.value);
    case ParCode::Write8: return OnePairCode(CodeEffect::Store, pair, 1, pair.Value8());
    case ParCode::Write16: return OnePairCode(CodeEffect::Store, pair, 2, pair.Value16());
    case ParCode::SerialWrite:
    case ParCode::Copy: return TwoPairCode(codeBlock, pair, at, end);
    case ParCode::Gate16: return GateCode(pair, end);
    case ParCode::Equal16: return TestCode(codeBlock, pair, at, end, 2, CodeComparison::Equal);
    case ParCode::NotEqual16: return TestCode(codeBlock, pair, at, end, 2, CodeComparison::NotEqual);
    case ParCode::Less16: return TestCode(codeBlock, pair, at, end, 2, CodeComparison::Less);
    case ParCode::Greater16: return TestCode(codeBlock, pair, at, end, 2, CodeComparison::Greater);
    case ParCode::Equal8: return TestCode(codeBlock, pair, at, end, 1, CodeComparison::Equal);
    case ParCode::NotEqual8: return TestCode(codeBlock, pair, at, end, 1, CodeComparison::NotEqual);
    case ParCode::Less8: return TestCode(codeBlock, pair, at, end, 1, CodeComparison::Less);
    case ParCode::Greater8: return TestCode(codeBlock, pair, at, end, 1, CodeComparison::Greater);
    case ParCode::NoWrite32:
      break;
    default:
      break;  // the other 238 type bytes are no code of this engine
  }
  return DecodedCode{};
}

}  // namespace brisvane
