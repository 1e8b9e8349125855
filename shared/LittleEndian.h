#pragma once
// Little-endian words at any alignment, read and written with one access each.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brisvane {

// Its own inverse: swaps on a big-endian host, nothing on the little-endian ones we ship for.
template <typename Word>
inline Word FromLittleEndian(Word word) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  Word swapped = 0;
  for (std::size_t i = 0; i < sizeof(Word); ++i) swapped = Word(swapped << 8 | ((word >> (8 * i)) & 0xFF));
  return swapped;
#else
  return word;
#endif
}

template <typename Word>
inline Word LoadLittleEndian(const std::uint8_t* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return FromLittleEndian(word);
}

template <typename Word>
inline void StoreLittleEndian(std::uint8_t* bytes, Word value) {
  const Word word = FromLittleEndian(value);
  std::memcpy(bytes, &word, sizeof word);
}

}  // namespace brisvane
