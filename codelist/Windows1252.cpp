#include "Windows1252.h"

#include <cstdint>

namespace brisvane {
namespace {

constexpr char kUnshown = '?';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One character from text at position, or false for a malformed sequence. Advances position.
bool DecodeUtf8(std::string_view text, std::size_t& position, std::uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[position]);
  std::size_t length = 0;
  std::uint32_t value = 0;
  std::uint32_t smallest = 0;
  if (lead < 0x80) {
    codePoint = lead;
    ++position;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return false;
  }
  if (text.size() - position < length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[position + i]);
    if ((next & 0xC0) != 0x80) return false;
    value = value << 6 | (next & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  codePoint = value;
  position += length;
  return true;
}

// Bytes 0x80 to 0x9F of Windows-1252 hold these characters; 0 marks the five it leaves unused.
constexpr std::uint16_t kHighControlsRow[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char Windows1252Byte(std::uint32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
  for (int i = 0; i < 32; ++i) {
    if (kHighControlsRow[i] != 0 && kHighControlsRow[i] == codePoint) return static_cast<char>(0x80 + i);
  }
  return kUnshown;
}

}  // namespace

bool IsUtf8BeyondAscii(std::string_view text) {
  bool beyondAscii = false;
  std::uint32_t codePoint = 0;
  for (std::size_t position = 0; position < text.size();) {
    if (!DecodeUtf8(text, position, codePoint)) return false;
    beyondAscii = beyondAscii || codePoint >= 0x80;
  }
  return beyondAscii;
}

std::string ToWindows1252(std::string_view text) {
  if (!IsUtf8BeyondAscii(text)) return std::string(text);
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::string converted;
  converted.reserve(text.size());
  std::uint32_t codePoint = 0;
  for (std::size_t position = 0; position < text.size();) {
    DecodeUtf8(text, position, codePoint);
    converted += Windows1252Byte(codePoint);
  }
  return converted;
}

}  // namespace brisvane
