#include "LineEnds.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define BRISVANE_VECTOR_KERNEL 1
#include <immintrin.h>
#endif

namespace brisvane {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

std::uint64_t CountPlain(const char* from, const char* end) {
  std::uint64_t count = 0;
  for (; from < end; ++from) {
    count += *from == kCarriageReturn || (*from == kLineFeed && from[-1] != kCarriageReturn);
  }
  return count;
}

#if defined(BRISVANE_VECTOR_KERNEL)
std::uint64_t BitsBelow(int bit) { return bit >= 64 ? ~0ull : (1ull << bit) - 1; }

// 0xFF in each lane of bytes that ends a line.
__attribute__((target("sse2"))) __m128i LineEndLanes(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
  const __m128i carriageReturn = _mm_set1_epi8(kCarriageReturn);
  return _mm_or_si128(_mm_cmpeq_epi8(bytes, carriageReturn),
                      _mm_andnot_si128(_mm_cmpeq_epi8(before, carriageReturn),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kLineFeed))));
}

__attribute__((target("sse2"))) std::uint64_t CountVector(const char* from, const char* end) {
  std::uint64_t count = 0;
  while (end - from >= 64) {
    // A byte lane adds at most 4 per round (0xFF is -1), so 63 rounds fit its 8 bits.
    __m128i lanes = _mm_setzero_si128();
    for (int round = 0; round < 63 && end - from >= 64; ++round, from += 64) {
      for (int part = 0; part < 64; part += 16) lanes = _mm_sub_epi8(lanes, LineEndLanes(from + part));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += std::uint64_t(_mm_cvtsi128_si32(sums)) +
             std::uint64_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  // The last bytes as one block: kLineEndsTrailingBytes after end may be read.
  std::uint64_t ends = 0;
  for (int part = 0; part < 64; part += 16) {
    ends |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(LineEndLanes(from + part)))) << part;
  }
  ends &= BitsBelow(int(end - from));
  while (ends != 0) {
    ends &= ends - 1;
    ++count;
  }
  return count;
}

// 0xFF in each lane of the 16 bytes at `at` that equals needle.
__attribute__((target("sse2"))) __m128i EqualLanes(const char* at, __m128i needle) {
  return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), needle);
}

__attribute__((target("sse2"))) const char* FindVector(const char* from, const char* end, char byte) {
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

bool HasVectorKernel() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse2");
}
#endif

}  // namespace

LineEndKernel ChosenLineEndKernel() {
#if defined(BRISVANE_VECTOR_KERNEL)
  static const LineEndKernel chosen = HasVectorKernel() ? LineEndKernel::Vector : LineEndKernel::Plain;
  return chosen;
#else
  return LineEndKernel::Plain;
#endif
}

std::uint64_t CountLineEndsWith(LineEndKernel kernel, const char* from, const char* end) {
#if defined(BRISVANE_VECTOR_KERNEL)
  if (kernel == LineEndKernel::Vector && ChosenLineEndKernel() == LineEndKernel::Vector) {
    return CountVector(from, end);
  }
#endif
  (void)kernel;
  return CountPlain(from, end);
}

std::uint64_t CountLineEnds(const char* from, const char* end) {
  return CountLineEndsWith(ChosenLineEndKernel(), from, end);
}

const char* FindByteWith(LineEndKernel kernel, const char* from, const char* end, char byte) {
#if defined(BRISVANE_VECTOR_KERNEL)
  if (kernel == LineEndKernel::Vector && ChosenLineEndKernel() == LineEndKernel::Vector) {
    return FindVector(from, end, byte);
  }
#endif
  (void)kernel;
  while (from < end && *from != byte) ++from;
  return from;
}

const char* FindByte(const char* from, const char* end, char byte) {
  return FindByteWith(ChosenLineEndKernel(), from, end, byte);
}

}  // namespace brisvane
