#pragma once
// The operations the search's rules (SearchRules.h) are written with: Eq, Greater, Not, And, Or and
// Minus, on single values (Word) and on SSE2 vectors of the same Word (Lanes<Word>): signed Words
// compare signed, unsigned ones unsigned, and Minus wraps around at the Word's size. The i686 build
// of Vantrel requires SSE2 (every CPU a supported Windows runs on has it). The AVX2 kernel gives
// the same operations to its own 32-byte lanes.
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/LittleEndian.h"

namespace brisvane::search_lanes {

template <typename Word>
bool Eq(Word a, Word b) {
  return a == b;
}
template <typename Word>
bool Greater(Word a, Word b) {
  return a > b;
}
inline bool Not(bool holds) { return !holds; }
// Both sides are always worked out: plain bits, no branch to guess.
inline bool And(bool a, bool b) { return a & b; }
inline bool Or(bool a, bool b) { return a | b; }
template <typename Word>
Word Minus(Word a, Word b) {
  using Bits = std::make_unsigned_t<Word>;
  return Word(Bits(Bits(a) - Bits(b)));
}

#if defined(__SSE2__)

template <typename Word>
struct Lanes {
  __m128i v;
};
struct LaneMask {
  __m128i m;
};

template <typename Word>
Lanes<Word> Splat(Word word) {
  if constexpr (sizeof(Word) == 1) return {_mm_set1_epi8(char(word))};
  if constexpr (sizeof(Word) == 2) return {_mm_set1_epi16(short(word))};
  if constexpr (sizeof(Word) == 4) return {_mm_set1_epi32(int(word))};
}

template <typename Word>
Lanes<Word> LoadLanes(const std::uint8_t* bytes) {
  return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes))};
}

template <typename Word>
LaneMask Eq(Lanes<Word> a, Lanes<Word> b) {
  if constexpr (sizeof(Word) == 1) return {_mm_cmpeq_epi8(a.v, b.v)};
  if constexpr (sizeof(Word) == 2) return {_mm_cmpeq_epi16(a.v, b.v)};
  if constexpr (sizeof(Word) == 4) return {_mm_cmpeq_epi32(a.v, b.v)};
}

// SSE2 compares signed only: unsigned values move by half their range first.
template <typename Word>
LaneMask Greater(Lanes<Word> a, Lanes<Word> b) {
  if constexpr (std::is_unsigned_v<Word>) {
    const __m128i bias = Splat<Word>(Word(Word(1) << (8 * sizeof(Word) - 1))).v;
    a.v = _mm_xor_si128(a.v, bias);
    b.v = _mm_xor_si128(b.v, bias);
  }
  if constexpr (sizeof(Word) == 1) return {_mm_cmpgt_epi8(a.v, b.v)};
  if constexpr (sizeof(Word) == 2) return {_mm_cmpgt_epi16(a.v, b.v)};
  if constexpr (sizeof(Word) == 4) return {_mm_cmpgt_epi32(a.v, b.v)};
}

inline LaneMask Not(LaneMask holds) { return {_mm_xor_si128(holds.m, _mm_set1_epi32(-1))}; }
inline LaneMask And(LaneMask a, LaneMask b) { return {_mm_and_si128(a.m, b.m)}; }
inline LaneMask Or(LaneMask a, LaneMask b) { return {_mm_or_si128(a.m, b.m)}; }

template <typename Word>
Lanes<Word> Minus(Lanes<Word> a, Lanes<Word> b) {
  if constexpr (sizeof(Word) == 1) return {_mm_sub_epi8(a.v, b.v)};
  if constexpr (sizeof(Word) == 2) return {_mm_sub_epi16(a.v, b.v)};
  if constexpr (sizeof(Word) == 4) return {_mm_sub_epi32(a.v, b.v)};
}

// The set bits of four words.
inline std::uint32_t CountBits(__m128i x) {
  x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi16(x, 1), _mm_set1_epi8(0x55)));
  x = _mm_add_epi8(_mm_and_si128(x, _mm_set1_epi8(0x33)), _mm_and_si128(_mm_srli_epi16(x, 2), _mm_set1_epi8(0x33)));
  x = _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi16(x, 4)), _mm_set1_epi8(0x0F));
  const __m128i sums = _mm_sad_epu8(x, _mm_setzero_si128());
  return std::uint32_t(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
}

#endif

}  // namespace brisvane::search_lanes
