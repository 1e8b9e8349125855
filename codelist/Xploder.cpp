#include "codelist/Xploder.h"

#include <algorithm>

#include "codelist/CodeListGrammar.h"
#include "shared/AsciiText.h"
#include "shared/CodeText.h"

namespace brisvane {
namespace {

enum class XploderType : std::uint8_t {
  k32BitWrite = 0x0,
  kSlideStart = 0x1,  // the second code of a slide
  k8BitWrite = 0x3,
  kEqual = 0x7,
  k16BitWrite = 0x8,
  kNotEqual = 0x9,
  kSlide = 0xB,
  k8BitWriteUp = 0xE,
  // Slow motion, the Supercode and Megacode data blocks and anchors: no GameShark code equals them.
  kUntranslatable4 = 0x4,
  kUntranslatable5 = 0x5,
  kUntranslatable6 = 0x6,
  kUntranslatableA = 0xA,
  kUntranslatableC = 0xC,
  kUntranslatableD = 0xD,
  kUntranslatableF = 0xF,
  kUnused2 = 0x2,
};

constexpr int kNoKey = 0;
constexpr int kKey4 = 4;
constexpr std::uint8_t kKeyBits = 0x07;
constexpr std::uint8_t kTypeBits = 0xF0;
constexpr std::uint32_t kAddressBits = 0x00FFFFFF;
constexpr std::uint32_t kMostSlideStep = 0xFF;

// What a decrypted code's fields are.
XploderType TypeOf(const XploderBytes& code) { return XploderType(code[0] >> 4); }
std::uint32_t AddressOf(const XploderBytes& code) { return std::uint32_t(code[1]) << 16 | code[2] << 8 | code[3]; }
std::uint32_t ValueOf(const XploderBytes& code) { return std::uint32_t(code[4]) << 8 | code[5]; }
std::uint32_t LowByteOf(const XploderBytes& code) { return code[5]; }
// A slide's count, step and increment.
std::uint32_t SlideCount(const XploderBytes& code) { return code[1]; }
std::uint32_t SlideStep(const XploderBytes& code) { return std::uint32_t(code[2]) << 8 | code[3]; }

std::string Code(std::uint8_t type, std::uint32_t address, std::uint32_t value) {
  return FormatCodeLine(std::uint32_t(type) << 24 | (address & kAddressBits), value);
}

std::string Hex(int digit) { return std::string(1, "0123456789ABCDEF"[digit & 0xF]); }

// The first bytes of GameShark-family codes whose low 3 bits could name a key: a cheat of only
// these is read as the GameShark codes it also is.
bool IsGameSharkByteWithKeyBits(std::uint8_t b0) {
  static constexpr std::uint8_t kBytes[] = {0xA4, 0xA5, 0xA6, 0xA7, 0xC4, 0xC5, 0xC6,
                                            0xD4, 0xD5, 0xD6, 0xD7, 0xF5, 0xF6};
  return std::find(std::begin(kBytes), std::end(kBytes), b0) != std::end(kBytes);
}

std::string Untranslatable(const WrittenPair& pair, XploderType type) {
  return HeldLine("Xploder type " + Hex(int(type)) + " has no GameShark equal", pair.Line());
}

}  // namespace

XploderBytes XploderBytesOf(const WrittenPair& pair) {
  const std::uint32_t address = pair.AddressWord();
  const std::uint32_t value = pair.ValueWord();
  return {std::uint8_t(address >> 24), std::uint8_t(address >> 16), std::uint8_t(address >> 8),
          std::uint8_t(address), std::uint8_t(value >> 8), std::uint8_t(value)};
}

int XploderKey(const XploderBytes& code) { return code[0] & kKeyBits; }

std::optional<XploderBytes> DecryptXploder(XploderBytes code) {
  switch (XploderKey(code)) {
    case kNoKey:
      break;
    case kKey4:
      // Each step wraps at 8 bits and uses the bytes decrypted before it.
      code[1] ^= 0x25;
      code[2] ^= std::uint8_t((code[1] & 0x11) + 0xFA);
      code[3] ^= std::uint8_t((code[2] & 0x11) + (code[1] ^ 0x12) - 0x40);
      code[4] ^= std::uint8_t((code[3] & 0x11) + (code[2] ^ 0x12) - 0x82 + code[1]);
      code[5] ^= std::uint8_t((code[4] & 0x11) + (code[3] ^ 0x12) - 0xDA + code[2] + code[1]);
      break;
    default:
      return std::nullopt;
  }
  code[0] &= kTypeBits;
  return code;
}

bool IsXploderTitle(const std::string& title) {
  const std::string upper = UpperAscii(title);
  for (const char* label : {"XPLODER", "XPLORER", "GAME BUSTER", "GAMEBUSTER"}) {
    if (upper.find(label) != std::string::npos) return true;
  }
  return false;
}

bool IsXploderCheat(const std::vector<CodeRunItem>& items, bool xploderFile) {
  bool anyPair = false;
  bool allEncrypted = true;
  bool someNoGameShark = false;
  bool allPlain = true;
  bool someXplorerType = false;
  for (const CodeRunItem& item : items) {
    if (!item.pair || item.pair->HasPlaceholder()) continue;
    const WrittenPair* pair = &*item.pair;
    anyPair = true;
    if (pair->dollar) return true;
    const XploderBytes code = XploderBytesOf(*pair);
    const int key = XploderKey(code);
    allEncrypted = allEncrypted && key >= kKey4;
    someNoGameShark = someNoGameShark || !IsGameSharkByteWithKeyBits(code[0]);
    allPlain = allPlain && key == kNoKey;
    const XploderType type = TypeOf(code);
    someXplorerType = someXplorerType || (pair->AddressWord() != 0 &&
                                          (type == XploderType::kEqual || type == XploderType::k32BitWrite));
  }
  return anyPair && ((allEncrypted && someNoGameShark) || (xploderFile && allPlain && someXplorerType));
}

std::vector<std::string> XploderCheatLines(const std::vector<CodeRunItem>& items) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const CodeRunItem& item = items[k];
    if (!item.pair || item.pair->HasPlaceholder()) {
      lines.push_back(item.pair ? HeldLine("a value to fill in, in an Xploder code", item.pair->Line())
                                : HeldLine("not a whole code", item.text));
      continue;
    }
    const WrittenPair& pair = *item.pair;
    const XploderBytes written = XploderBytesOf(pair);
    const std::optional<XploderBytes> decrypted = DecryptXploder(written);
    if (!decrypted) {
      lines.push_back(HeldLine("Xploder key " + std::to_string(XploderKey(written)) + " is not supported", pair.Line()));
      continue;
    }
    const XploderBytes& code = *decrypted;
    const std::uint32_t address = AddressOf(code);
    const XploderType type = TypeOf(code);
    switch (type) {
      case XploderType::k8BitWrite:
        lines.push_back(Code(0x30, address, LowByteOf(code)));
        break;
      case XploderType::k16BitWrite:
        lines.push_back(Code(0x80, address, ValueOf(code)));
        break;
      case XploderType::k32BitWrite:
        lines.push_back(Code(0x90, address, ValueOf(code)));
        break;
      case XploderType::kEqual:
        lines.push_back(Code(0xD0, address, ValueOf(code)));
        break;
      case XploderType::kNotEqual:
        lines.push_back(Code(0xD1, address, ValueOf(code)));
        break;
      case XploderType::k8BitWriteUp:
        lines.push_back(Code(0x30, address + 1, LowByteOf(code)));
        break;
      case XploderType::kSlide: {
        const bool nextIsStart = k + 1 < items.size() && items[k + 1].pair && !items[k + 1].pair->HasPlaceholder();
        const std::optional<XploderBytes> start =
            nextIsStart ? DecryptXploder(XploderBytesOf(*items[k + 1].pair)) : std::nullopt;
        if (!start || TypeOf(*start) != XploderType::kSlideStart) {
          lines.push_back(HeldLine("an Xploder slide without its first address", pair.Line()));
        } else if (SlideStep(code) > kMostSlideStep) {
          lines.push_back(HeldLine("an Xploder slide whose step passes 255", pair.Line()));
          lines.push_back(HeldLine("an Xploder slide whose step passes 255", items[k + 1].pair->Line()));
          ++k;
        } else {
          lines.push_back(Code(0x50, SlideCount(code) << 8 | SlideStep(code), ValueOf(code)));
          lines.push_back(Code(0x80, AddressOf(*start), ValueOf(*start)));
          ++k;
        }
        break;
      }
      case XploderType::kSlideStart:
        lines.push_back(HeldLine("an Xploder slide's first address without its slide", pair.Line()));
        break;
      case XploderType::kUntranslatable4:
      case XploderType::kUntranslatable5:
      case XploderType::kUntranslatable6:
      case XploderType::kUntranslatableA:
      case XploderType::kUntranslatableC:
      case XploderType::kUntranslatableD:
      case XploderType::kUntranslatableF:
      case XploderType::kUnused2:
        lines.push_back(Untranslatable(pair, type));
        break;
    }
  }
  return lines;
}

}  // namespace brisvane
