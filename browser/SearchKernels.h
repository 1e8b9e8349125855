#pragma once
// The pass of a step over a bit set of candidates: every value whose bit is set is compared, from
// the snapshot before to the one now, by the comparison's rule (SearchRules.h), and the bit stays
// set only when it passes. The plain kernel takes one value at a time and is the one every other is
// checked against; the SSE2 one 16 bytes a step (what both builds require), the AVX2 one 32 where
// the processor has it. The processor's widest is chosen once.
#include <cstddef>
#include <cstdint>

#include "browser/RamSearch.h"
#include "shared/VectorKernels.h"

namespace brisvane {

using SearchKernel = VectorKernel;

// Words of candidates, bit k of word w for the value at byte (32 w + k) * size of both snapshots.
// Groups of four words each have their count of the candidates kept before them.
struct CandidateWords {
  const std::uint8_t* previous;
  const std::uint8_t* current;
  const std::uint32_t* in;
  std::uint32_t* out;          // may be `in`
  std::uint32_t* countBefore;  // one for each group of four words that begins among them
  std::size_t words;           // any count: a last group short of four is taken word by word
};

// Keeps the candidates of `words` that pass the filter, countBefore filled as if `countSoFar` were
// kept before the first word, and returns how many it kept. Groups of four words without a
// candidate are passed over unread.
std::size_t KeepPassing(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                        std::size_t countSoFar);
// The same with a kernel named; the widest the processor has where it lacks that one.
std::size_t KeepPassingWith(SearchKernel kernel, ValueKind kind, const SearchFilter& filter,
                            const CandidateWords& words, std::size_t countSoFar);


namespace search_kernels {

using KeepPassingKernel = std::size_t (*)(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                                          std::size_t countSoFar);

std::size_t KeepPassingPlain(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                             std::size_t countSoFar);
#if defined(BRISVANE_X86_VECTOR_KERNELS)
std::size_t KeepPassingSse2(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                            std::size_t countSoFar);
std::size_t KeepPassingAvx2(ValueKind kind, const SearchFilter& filter, const CandidateWords& words,
                            std::size_t countSoFar);
#endif

}  // namespace search_kernels
}  // namespace brisvane
