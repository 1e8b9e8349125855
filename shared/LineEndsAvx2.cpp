#include "shared/LineEndKernels.h"

#if defined(BRISVANE_X86_VECTOR_KERNELS)
#include <immintrin.h>

#include <algorithm>

// Every function here runs only where the processor has AVX2 (LineEnds.cpp asks first), and
// every such processor also counts bits in one instruction.
#define BRISVANE_AVX2 __attribute__((target("avx2,popcnt")))

namespace brisvane::line_end_kernels {
namespace {

BRISVANE_AVX2 inline __m256i Load32(const char* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }

// 0xFF in each lane of bytes that ends a line, and in each lane of bytes equal to mark that begin
// one, from the compare of the bytes one place earlier with CR, which both need.
BRISVANE_AVX2 inline __m256i LineEndLanesAfter(__m256i bytes, __m256i crBefore) {
  return _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(kCarriageReturn)),
                         _mm256_andnot_si256(crBefore, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(kLineFeed))));
}

BRISVANE_AVX2 inline __m256i LineStartLanes(__m256i bytes, __m256i before, __m256i crBefore, __m256i mark) {
  return _mm256_and_si256(_mm256_cmpeq_epi8(bytes, mark),
                          _mm256_or_si256(crBefore, _mm256_cmpeq_epi8(before, _mm256_set1_epi8(kLineFeed))));
}

// The same where before holds the bytes one place earlier.
BRISVANE_AVX2 inline __m256i LineEndLanes(__m256i bytes, __m256i before) {
  return LineEndLanesAfter(bytes, _mm256_cmpeq_epi8(before, _mm256_set1_epi8(kCarriageReturn)));
}

// One bit a byte of the 32 at `at`: those that end a line, and those that begin one with mark.
BRISVANE_AVX2 inline std::uint32_t EndBits(const char* at) {
  return std::uint32_t(_mm256_movemask_epi8(LineEndLanes(Load32(at), Load32(at - 1))));
}

BRISVANE_AVX2 inline std::uint32_t StartBits(const char* at, __m256i mark) {
  const __m256i before = Load32(at - 1);
  const __m256i crBefore = _mm256_cmpeq_epi8(before, _mm256_set1_epi8(kCarriageReturn));
  return std::uint32_t(_mm256_movemask_epi8(LineStartLanes(Load32(at), before, crBefore, mark)));
}

BRISVANE_AVX2 inline std::uint32_t EqualBits(const char* at, __m256i needle) {
  return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Load32(at), needle)));
}

BRISVANE_AVX2 inline std::uint32_t BitsBelow(int bit) { return bit >= 32 ? ~0u : (1u << bit) - 1; }

BRISVANE_AVX2 inline int CountBits(std::uint32_t bits) { return __builtin_popcount(bits); }

BRISVANE_AVX2 std::uint64_t SumOfLanes(__m256i lanes) {
  const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
  const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  return std::uint64_t(std::uint32_t(_mm_cvtsi128_si32(halves))) +
         std::uint64_t(std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8))));
}

// Where in the 64 bytes at `at`, of which the first `inside` count, the first line beginning
// with mark starts, -1 where none does; the line ends before it (all of them inside when none
// does) are added to lineEnds. Never inlined into the step's loop, which then keeps its vectors
// in registers, in the i686 build too.
BRISVANE_AVX2 __attribute__((noinline)) int FirstLineStart(const char* at, int inside, __m256i mark,
                                                            std::uint64_t& lineEnds) {
  const std::uint32_t lowInside = BitsBelow(inside);
  const std::uint32_t highInside = BitsBelow(inside - 32 < 0 ? 0 : inside - 32);
  const std::uint32_t lowStarts = StartBits(at, mark) & lowInside;
  const std::uint32_t highStarts = StartBits(at + 32, mark) & highInside;
  const std::uint32_t lowEnds = EndBits(at) & lowInside;
  const std::uint32_t highEnds = EndBits(at + 32) & highInside;
  if (lowStarts != 0) {
    const int first = __builtin_ctz(lowStarts);
    lineEnds += std::uint64_t(CountBits(lowEnds & BitsBelow(first)));
    return first;
  }
  if (highStarts != 0) {
    const int first = __builtin_ctz(highStarts);
    lineEnds += std::uint64_t(CountBits(lowEnds) + CountBits(highEnds & BitsBelow(first)));
    return 32 + first;
  }
  lineEnds += std::uint64_t(CountBits(lowEnds) + CountBits(highEnds));
  return -1;
}

}  // namespace

// Reads nothing outside [from, end): 64 bytes a step while they lie inside, then 32, then one.
BRISVANE_AVX2 const char* FindByteAvx2(const char* from, const char* end, char byte) {
  const __m256i needle = _mm256_set1_epi8(byte);
  for (; end - from >= 64; from += 64) {
    const __m256i any = _mm256_or_si256(_mm256_cmpeq_epi8(Load32(from), needle),
                                        _mm256_cmpeq_epi8(Load32(from + 32), needle));
    if (!_mm256_testz_si256(any, any)) break;
  }
  for (; end - from >= 32; from += 32) {
    const std::uint32_t found = EqualBits(from, needle);
    if (found != 0) return from + __builtin_ctz(found);
  }
  while (from < end && *from != byte) ++from;
  return from;
}

// A step where no line begins with the mark adds its line ends up lane by lane; only the step
// that holds the line found counts the ends before it bit by bit. Unlike the SSE2 kernel, the step
// tells a line's first byte from a marked byte inside a line itself, from the compares the count
// makes anyway, so a description's " .off" costs no closer look.
BRISVANE_AVX2 const char* FindLineAvx2(const char* from, const char* end, char byte, std::uint64_t& lineEnds) {
  const __m256i mark = _mm256_set1_epi8(byte);
  const __m256i carriageReturn = _mm256_set1_epi8(kCarriageReturn);
  __m256i lanes = _mm256_setzero_si256();
  int rounds = 0;  // added into lanes since they were last summed; a lane holds at most 127 rounds of 2
  for (; end - from >= 64; from += 64) {
    const __m256i low = Load32(from);
    const __m256i high = Load32(from + 32);
    const __m256i lowBefore = Load32(from - 1);
    const __m256i highBefore = Load32(from + 31);
    const __m256i lowCrBefore = _mm256_cmpeq_epi8(lowBefore, carriageReturn);
    const __m256i highCrBefore = _mm256_cmpeq_epi8(highBefore, carriageReturn);
    const __m256i starts = _mm256_or_si256(LineStartLanes(low, lowBefore, lowCrBefore, mark),
                                           LineStartLanes(high, highBefore, highCrBefore, mark));
    if (!_mm256_testz_si256(starts, starts)) {
      lineEnds += SumOfLanes(lanes);
      return from + FirstLineStart(from, 64, mark, lineEnds);
    }
    lanes = _mm256_sub_epi8(lanes, LineEndLanesAfter(low, lowCrBefore));
    lanes = _mm256_sub_epi8(lanes, LineEndLanesAfter(high, highCrBefore));
    if (++rounds == 127) {
      lineEnds += SumOfLanes(lanes);
      lanes = _mm256_setzero_si256();
      rounds = 0;
    }
  }
  lineEnds += SumOfLanes(lanes);
  if (from >= end) return end;
  const int first = FirstLineStart(from, int(end - from), mark, lineEnds);
  return first >= 0 ? from + first : end;
}

// Up to 31 bytes after end are read.
BRISVANE_AVX2 const char* FindBreakAvx2(const char* from, const char* end) {
  for (; from < end; from += 32) {
    const __m256i bytes = Load32(from);
    const std::uint32_t found = std::uint32_t(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(kCarriageReturn)),
                        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(kLineFeed)))));
    if (found != 0) return std::min(from + __builtin_ctz(found), end);
  }
  return end;
}

}  // namespace brisvane::line_end_kernels
#endif
