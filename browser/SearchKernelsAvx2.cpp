#include "browser/SearchKernels.h"

#if defined(BRISVANE_X86_VECTOR_KERNELS)
#include <immintrin.h>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "browser/RamSearch.h"
#include "browser/SearchLanes.h"
#include "shared/LittleEndian.h"

// Every function here runs only where the processor has AVX2 (SearchKernels.cpp asks first), and
// every such processor also counts bits in one instruction. The rules' lambdas must be built for
// it too, or GCC would not inline these lanes into them: GCC builds the rest of the file, the rules
// among it, for AVX2, and under a namespace of their own (SearchRules.h); clang inlines the lanes
// once the lambdas are inlined into the kernel's entry, which is built for AVX2.
#define BRISVANE_AVX2 __attribute__((target("avx2,popcnt")))
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC target("avx2,popcnt")
#endif
#define BRISVANE_SEARCH_RULES_BUILT_FOR built_for_avx2
#include "browser/SearchKernelLoop.h"

namespace brisvane::search_lanes::avx2 {

template <typename Word>
struct Lanes32 {
  __m256i v;
};
struct LaneMask32 {
  __m256i m;
};

template <typename Word>
BRISVANE_AVX2 inline Lanes32<Word> Splat32(Word word) {
  if constexpr (sizeof(Word) == 1) return {_mm256_set1_epi8(char(word))};
  if constexpr (sizeof(Word) == 2) return {_mm256_set1_epi16(short(word))};
  if constexpr (sizeof(Word) == 4) return {_mm256_set1_epi32(int(word))};
}

template <typename Word>
BRISVANE_AVX2 inline Lanes32<Word> Load32(const std::uint8_t* bytes) {
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes))};
}

template <typename Word>
BRISVANE_AVX2 inline LaneMask32 Eq(Lanes32<Word> a, Lanes32<Word> b) {
  if constexpr (sizeof(Word) == 1) return {_mm256_cmpeq_epi8(a.v, b.v)};
  if constexpr (sizeof(Word) == 2) return {_mm256_cmpeq_epi16(a.v, b.v)};
  if constexpr (sizeof(Word) == 4) return {_mm256_cmpeq_epi32(a.v, b.v)};
}

// AVX2 compares signed only: unsigned values move by half their range first.
template <typename Word>
BRISVANE_AVX2 inline LaneMask32 Greater(Lanes32<Word> a, Lanes32<Word> b) {
  if constexpr (std::is_unsigned_v<Word>) {
    const __m256i bias = Splat32<Word>(Word(Word(1) << (8 * sizeof(Word) - 1))).v;
    a.v = _mm256_xor_si256(a.v, bias);
    b.v = _mm256_xor_si256(b.v, bias);
  }
  if constexpr (sizeof(Word) == 1) return {_mm256_cmpgt_epi8(a.v, b.v)};
  if constexpr (sizeof(Word) == 2) return {_mm256_cmpgt_epi16(a.v, b.v)};
  if constexpr (sizeof(Word) == 4) return {_mm256_cmpgt_epi32(a.v, b.v)};
}

BRISVANE_AVX2 inline LaneMask32 Not(LaneMask32 holds) { return {_mm256_xor_si256(holds.m, _mm256_set1_epi32(-1))}; }
BRISVANE_AVX2 inline LaneMask32 And(LaneMask32 a, LaneMask32 b) { return {_mm256_and_si256(a.m, b.m)}; }
BRISVANE_AVX2 inline LaneMask32 Or(LaneMask32 a, LaneMask32 b) { return {_mm256_or_si256(a.m, b.m)}; }

template <typename Word>
BRISVANE_AVX2 inline Lanes32<Word> Minus(Lanes32<Word> a, Lanes32<Word> b) {
  if constexpr (sizeof(Word) == 1) return {_mm256_sub_epi8(a.v, b.v)};
  if constexpr (sizeof(Word) == 2) return {_mm256_sub_epi16(a.v, b.v)};
  if constexpr (sizeof(Word) == 4) return {_mm256_sub_epi32(a.v, b.v)};
}

}  // namespace brisvane::search_lanes::avx2

namespace brisvane::search_kernels {
namespace {

using search_lanes::avx2::Lanes32;
using search_lanes::avx2::Load32;
using search_lanes::avx2::Splat32;

struct Avx2Kernel {
  // A word's 32 values are one, two or four vectors of each snapshot. Packing narrows lanes of 0
  // or all ones to bytes within each half of the vector; the permute puts the halves' pieces back
  // in address order, so that the bytes' top bits are the word's bits.
  template <typename Word, typename Rule>
  BRISVANE_AVX2 static std::uint32_t PassWord(const std::uint8_t* before, const std::uint8_t* now, Rule rule,
                                              Word value, Word second) {
    const Lanes32<Word> values = Splat32(value), seconds = Splat32(second);
    // A mask, not its vector: the lambda is built for no AVX processor, and hands back a struct.
    const auto holds = [&](std::size_t k) {
      return rule(Load32<Word>(before + 32 * k), Load32<Word>(now + 32 * k), values, seconds);
    };
    if constexpr (sizeof(Word) == 1) return std::uint32_t(_mm256_movemask_epi8(holds(0).m));
    if constexpr (sizeof(Word) == 2) {
      const __m256i packed = _mm256_packs_epi16(holds(0).m, holds(1).m);
      return std::uint32_t(_mm256_movemask_epi8(_mm256_permute4x64_epi64(packed, 0xD8)));
    }
    if constexpr (sizeof(Word) == 4) {
      const __m256i packed =
          _mm256_packs_epi16(_mm256_packs_epi32(holds(0).m, holds(1).m), _mm256_packs_epi32(holds(2).m, holds(3).m));
      const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
      return std::uint32_t(_mm256_movemask_epi8(_mm256_permutevar8x32_epi32(packed, order)));
    }
  }
  // The count goes word by word, in one instruction each.
  static constexpr bool kCountsEachWord = true;
  BRISVANE_AVX2 static std::uint32_t CountWord(std::uint64_t words) { return std::uint32_t(__builtin_popcountll(words)); }
};

template <typename Word, typename Rule>
BRISVANE_AVX2 std::size_t KeepPassingAvx2Of(const CandidateWords& words, std::size_t countSoFar, Rule rule, Word value,
                                            Word second) {
  return KeepPassingGroups<Word, Avx2Kernel>(words, countSoFar, rule, value, second);
}

}  // namespace

std::size_t KeepPassingAvx2(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                            std::size_t countSoFar) {
  std::size_t count = 0;
  search_rules::WithFilter(kind, filter, [&](auto, auto rule, auto value, auto second) {
    count = KeepPassingAvx2Of(words, countSoFar, rule, value, second);
  });
  return count;
}

}  // namespace brisvane::search_kernels

#endif
