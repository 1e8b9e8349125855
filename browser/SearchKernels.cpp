#include "browser/SearchKernels.h"

#include <bitset>

#include "browser/SearchKernelLoop.h"

namespace brisvane {
namespace search_kernels {
namespace {

struct PlainKernel {
  template <typename Word, typename Rule>
  static std::uint32_t PassWord(const std::uint8_t* before, const std::uint8_t* now, Rule rule, Word value,
                                Word second) {
    return search_rules::PassBitsOneByOne(before, now, 32, rule, value, second);
  }
  static constexpr bool kCountsEachWord = true;
  static std::uint32_t CountWord(std::uint64_t words) { return std::uint32_t(std::bitset<64>(words).count()); }
};

}  // namespace

std::size_t KeepPassingPlain(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                             std::size_t countSoFar) {
  return KeepPassingBy<PlainKernel>(kind, filter, words, countSoFar);
}

}  // namespace search_kernels

namespace {

namespace kernels = search_kernels;

kernels::KeepPassingKernel KernelOf(SearchKernel kernel) {
#if defined(BRISVANE_X86_VECTOR_KERNELS)
  if (kernel == SearchKernel::Avx2) return kernels::KeepPassingAvx2;
  if (kernel == SearchKernel::Sse2) return kernels::KeepPassingSse2;
#endif
  (void)kernel;
  return kernels::KeepPassingPlain;
}

}  // namespace

std::size_t KeepPassing(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                        std::size_t countSoFar) {
  static const kernels::KeepPassingKernel chosen = KernelOf(WidestVectorKernel());
  return chosen(kind, filter, words, countSoFar);
}

std::size_t KeepPassingWith(SearchKernel kernel, ValueKind kind, const SearchFilter& filter,
                            const CandidateWords& words, std::size_t countSoFar) {
  return KernelOf(UsableVectorKernel(kernel))(kind, filter, words, countSoFar);
}

}  // namespace brisvane
