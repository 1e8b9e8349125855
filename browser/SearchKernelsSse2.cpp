#include "browser/SearchKernels.h"

#if defined(BRISVANE_X86_VECTOR_KERNELS)
#include <emmintrin.h>

#include "browser/SearchKernelLoop.h"
#include "browser/SearchLanes.h"

namespace brisvane::search_kernels {
namespace {

using search_lanes::Lanes;
using search_lanes::LoadLanes;
using search_lanes::Splat;

struct Sse2Kernel {
  // A word's 32 values are two, four or eight vectors of each snapshot; lanes of 0 or all ones
  // narrow to bytes without changing, and the bytes' top bits are the word's bits in order.
  template <typename Word, typename Rule>
  [[gnu::always_inline]] static std::uint32_t PassWord(const std::uint8_t* before, const std::uint8_t* now, Rule rule,
                                                       Word value, Word second) {
    const Lanes<Word> values = Splat(value), seconds = Splat(second);
    const auto holds = [&](std::size_t k) {
      return rule(LoadLanes<Word>(before + 16 * k), LoadLanes<Word>(now + 16 * k), values, seconds).m;
    };
    const auto half = [&](std::size_t k) -> std::uint32_t {
      if constexpr (sizeof(Word) == 1) return std::uint32_t(_mm_movemask_epi8(holds(k)));
      if constexpr (sizeof(Word) == 2) return std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(holds(2 * k), holds(2 * k + 1))));
      if constexpr (sizeof(Word) == 4) {
        const __m128i low = _mm_packs_epi32(holds(4 * k), holds(4 * k + 1));
        const __m128i high = _mm_packs_epi32(holds(4 * k + 2), holds(4 * k + 3));
        return std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
      }
    };
    return half(0) | half(1) << 16;
  }
  static constexpr bool kCountsEachWord = false;
  static std::uint32_t CountGroup(const std::uint32_t* four) {
    return search_lanes::CountBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(four)));
  }
};

}  // namespace

std::size_t KeepPassingSse2(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                            std::size_t countSoFar) {
  return KeepPassingBy<Sse2Kernel>(kind, filter, words, countSoFar);
}

}  // namespace brisvane::search_kernels

#endif
