#pragma once
// The one loop of every kernel of SearchKernels.h, over groups of four words of candidates; a
// kernel gives it PassWord, the passing bits of the 32 values of a word, and either CountWord, the
// set bits of a word or two, or CountGroup, those of four words. Always inlined into the kernel's entry, so that the
// AVX2 kernel's functions are inlined into code built for AVX2.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "browser/SearchKernels.h"
#include "browser/SearchRules.h"

namespace brisvane::search_kernels {

inline constexpr std::size_t kWordsPerGroup = 4;

template <typename Word, typename Kernel, typename Rule>
[[gnu::always_inline]] inline std::size_t KeepPassingGroups(const CandidateWords& words, std::size_t countSoFar,
                                                            Rule rule, Word value, Word second) {
  constexpr std::size_t kWordBytes = 32 * sizeof(Word);
  const std::size_t whole = words.words - words.words % kWordsPerGroup;
  std::size_t count = countSoFar;
  for (std::size_t w = 0; w < whole; w += kWordsPerGroup) {
    const std::uint32_t* in = words.in + w;
    std::uint32_t* out = words.out + w;
    if constexpr (Kernel::kCountsEachWord) words.countBefore[w / kWordsPerGroup] = std::uint32_t(count);
    if ((in[0] | in[1] | in[2] | in[3]) == 0) {
      for (std::size_t k = 0; k < kWordsPerGroup; ++k) out[k] = 0;
      continue;
    }
    const auto passing = [&](std::size_t k) {
      const std::size_t at = (w + k) * kWordBytes;
      return Kernel::PassWord(words.previous + at, words.current + at, rule, value, second);
    };
    if constexpr (Kernel::kCountsEachWord && sizeof(void*) == 8) {
      // Two words at once where a register holds them: half the ands, stores and counts.
      for (std::size_t k = 0; k < kWordsPerGroup; k += 2) {
        std::uint64_t pair;
        std::memcpy(&pair, in + k, sizeof pair);
        pair &= std::uint64_t(passing(k)) | std::uint64_t(passing(k + 1)) << 32;
        std::memcpy(out + k, &pair, sizeof pair);
        count += Kernel::CountWord(pair);
      }
    } else {
      for (std::size_t k = 0; k < kWordsPerGroup; ++k) {
        out[k] = in[k] & passing(k);
        if constexpr (Kernel::kCountsEachWord) count += Kernel::CountWord(out[k]);
      }
    }
  }
  // Otherwise counted apart, from words stored a while before: the SSE2 kernel reads four of them
  // as one vector, which would wait on the four stores just made.
  if constexpr (!Kernel::kCountsEachWord) {
    for (std::size_t w = 0; w < whole; w += kWordsPerGroup) {
      words.countBefore[w / kWordsPerGroup] = std::uint32_t(count);
      count += Kernel::CountGroup(words.out + w);
    }
  }
  if (whole == words.words) return count;
  words.countBefore[whole / kWordsPerGroup] = std::uint32_t(count);
  for (std::size_t w = whole; w < words.words; ++w) {
    const std::size_t at = w * kWordBytes;
    words.out[w] = words.in[w] == 0 ? 0
                                    : words.in[w] & search_rules::PassBitsOneByOne(words.previous + at, words.current + at,
                                                                                   32, rule, value, second);
    count += std::bitset<32>(words.out[w]).count();
  }
  return count;
}

// A kernel's entry: the loop with the filter's Word, rule and operands. The AVX2 kernel has its own,
// built for AVX2, into which the loop and the rule are inlined.
template <typename Kernel>
std::size_t KeepPassingBy(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                          std::size_t countSoFar) {
  std::size_t count = 0;
  search_rules::WithFilter(kind, filter, [&](auto, auto rule, auto value, auto second) {
    count = KeepPassingGroups<decltype(value), Kernel>(words, countSoFar, rule, value, second);
  });
  return count;
}

}  // namespace brisvane::search_kernels
