#include "shared/LineEndKernels.h"

#if defined(BRISVANE_X86_VECTOR_KERNELS)
#include <immintrin.h>

#include <algorithm>

namespace brisvane::line_end_kernels {
namespace {

std::uint64_t BitsBelow(int bit) { return bit >= 64 ? ~0ull : (1ull << bit) - 1; }

// 0xFF in each lane of bytes that ends a line; before holds the bytes one place earlier.
__attribute__((target("sse2"))) inline __m128i LineEndLanes(__m128i bytes, __m128i before) {
  const __m128i carriageReturn = _mm_set1_epi8(kCarriageReturn);
  return _mm_or_si128(_mm_cmpeq_epi8(bytes, carriageReturn),
                      _mm_andnot_si128(_mm_cmpeq_epi8(before, carriageReturn),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kLineFeed))));
}

__attribute__((target("sse2"))) inline __m128i Load16(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__attribute__((target("sse2"))) inline __m128i LineEndLanes(const char* at) {
  return LineEndLanes(Load16(at), Load16(at - 1));
}

// 0xFF in each lane of the 16 bytes at `at` that equals needle.
__attribute__((target("sse2"))) inline __m128i EqualLanes(const char* at, __m128i needle) {
  return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), needle);
}

// By halves, and without the processor's own count, which the baseline of neither build has: the
// i686 build would call a library routine for each.
inline int CountBits32(std::uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x55555555u);
  bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
  return int((bits * 0x01010101u) >> 24);
}

inline int CountBits(std::uint64_t bits) { return CountBits32(std::uint32_t(bits)) + CountBits32(std::uint32_t(bits >> 32)); }

// The lowest set bit of bits, which is not 0.
inline int LowestBit(std::uint64_t bits) {
  const std::uint32_t low = std::uint32_t(bits);
  return low != 0 ? __builtin_ctz(low) : 32 + __builtin_ctz(std::uint32_t(bits >> 32));
}

// One bit a byte of the 16 at `at`: those that end a line, and those that begin one with mark.
__attribute__((target("sse2"))) inline std::uint64_t EndMask(const char* at) {
  return std::uint32_t(_mm_movemask_epi8(LineEndLanes(at)));
}

__attribute__((target("sse2"))) inline std::uint64_t StartMask(const char* at, __m128i mark) {
  const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
  const __m128i breakBefore = _mm_or_si128(_mm_cmpeq_epi8(before, _mm_set1_epi8(kCarriageReturn)),
                                           _mm_cmpeq_epi8(before, _mm_set1_epi8(kLineFeed)));
  return std::uint32_t(_mm_movemask_epi8(_mm_and_si128(breakBefore, EqualLanes(at, mark))));
}

// The same for the 64 bytes at `at`.
__attribute__((target("sse2"))) inline std::uint64_t EndMask64(const char* at) {
  return EndMask(at) | EndMask(at + 16) << 16 | EndMask(at + 32) << 32 | EndMask(at + 48) << 48;
}

__attribute__((target("sse2"))) inline std::uint64_t StartMask64(const char* at, __m128i mark) {
  return StartMask(at, mark) | StartMask(at + 16, mark) << 16 | StartMask(at + 32, mark) << 32 |
         StartMask(at + 48, mark) << 48;
}

__attribute__((target("sse2"))) std::uint64_t SumOfLanes(__m128i lanes) {
  const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return std::uint64_t(_mm_cvtsi128_si32(sums)) + std::uint64_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

// Where in the 64 bytes at `at` the first line beginning with mark starts, -1 where none does,
// and the line ends before it added to lineEnds. Never inlined into the step's loop: GCC would
// keep what the two compute alike on the stack for it, and the i686 build, with eight vector
// registers, would then store and load in every step.
__attribute__((target("sse2"), noinline)) int FirstLineStart(const char* at, __m128i mark, std::uint64_t& lineEnds) {
  const std::uint64_t starts = StartMask64(at, mark);
  if (starts == 0) return -1;
  const int first = LowestBit(starts);
  lineEnds += std::uint64_t(CountBits(EndMask64(at) & BitsBelow(first)));
  return first;
}

}  // namespace

__attribute__((target("sse2"))) const char* FindByteSse2(const char* from, const char* end, char byte) {
  const __m128i needle = _mm_set1_epi8(byte);
  for (; end - from >= 64; from += 64) {
    const __m128i any = _mm_or_si128(_mm_or_si128(EqualLanes(from, needle), EqualLanes(from + 16, needle)),
                                     _mm_or_si128(EqualLanes(from + 32, needle), EqualLanes(from + 48, needle)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
  for (; end - from >= 16; from += 16) {
    const int found = _mm_movemask_epi8(EqualLanes(from, needle));
    if (found != 0) return from + __builtin_ctz(unsigned(found));
  }
  while (from < end && *from != byte) ++from;
  return from;
}

// 64 bytes a step. A step where no line begins with the mark (most hold no mark at all) adds its
// line ends up lane by lane, in one vector of counts; only the step that holds the line found counts
// the ends before it bit by bit. The last step reads up to kLineEndsTrailingBytes past end and
// leaves out what lies there.
__attribute__((target("sse2"))) const char* FindLineSse2(const char* from, const char* end, char byte,
                                                           std::uint64_t& lineEnds) {
  const __m128i mark = _mm_set1_epi8(byte);
  __m128i lanes = _mm_setzero_si128();
  int rounds = 0;  // added into lanes since they were last summed; a lane holds at most 63 rounds of 4
  for (; end - from >= 64; from += 64) {
    // Each 16 bytes loaded once: looked at for the mark and counted in the same step.
    __m128i marks = _mm_setzero_si128();
    __m128i ends = _mm_setzero_si128();
    for (int part = 0; part < 64; part += 16) {
      const __m128i bytes = Load16(from + part);
      marks = _mm_or_si128(marks, _mm_cmpeq_epi8(bytes, mark));
      ends = _mm_sub_epi8(ends, LineEndLanes(bytes, Load16(from + part - 1)));
    }
    if (_mm_movemask_epi8(marks) != 0) {
      const int first = FirstLineStart(from, mark, lineEnds);
      if (first >= 0) {
        lineEnds += SumOfLanes(lanes);
        return from + first;
      }
    }
    lanes = _mm_add_epi8(lanes, ends);
    if (++rounds == 63) {
      lineEnds += SumOfLanes(lanes);
      lanes = _mm_setzero_si128();
      rounds = 0;
    }
  }
  lineEnds += SumOfLanes(lanes);
  if (from >= end) return end;
  const std::uint64_t inside = BitsBelow(int(end - from));
  const std::uint64_t starts = StartMask64(from, mark) & inside;
  const std::uint64_t ends = EndMask64(from) & inside;
  if (starts == 0) {
    lineEnds += std::uint64_t(CountBits(ends));
    return end;
  }
  const int first = LowestBit(starts);
  lineEnds += std::uint64_t(CountBits(ends & BitsBelow(first)));
  return from + first;
}

// Lines are short: one 16-byte step finds most ends. Up to 15 bytes after end are read.
__attribute__((target("sse2"))) const char* FindBreakSse2(const char* from, const char* end) {
  for (; from < end; from += 16) {
    const __m128i bytes = Load16(from);
    const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCarriageReturn)),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kLineFeed))));
    if (found != 0) return std::min(from + __builtin_ctz(unsigned(found)), end);
  }
  return end;
}

}  // namespace brisvane::line_end_kernels
#endif
