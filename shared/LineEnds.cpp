#include "shared/LineEnds.h"

#include <cstring>

#include "shared/LineEndKernels.h"

namespace brisvane {
namespace line_end_kernels {

const char* FindLinePlain(const char* from, const char* end, char mark, std::uint64_t& lineEnds) {
  for (; from < end; ++from) {
    const bool afterBreak = from[-1] == kCarriageReturn || from[-1] == kLineFeed;
    if (*from == mark && afterBreak) return from;
    lineEnds += *from == kCarriageReturn || (*from == kLineFeed && from[-1] != kCarriageReturn);
  }
  return end;
}

// Eight bytes at a time, looking closer only at words that hold a byte below 14, the higher of
// the two line-breaking bytes.
const char* FindBreakPlain(const char* from, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  while (end - from >= 8) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    if (((word - kOnes * 14) & ~word & kHighBits) != 0) {
      for (int i = 0; i < 8; ++i) {
        if (from[i] == kCarriageReturn || from[i] == kLineFeed) return from + i;
      }
    }
    from += 8;
  }
  while (from < end && *from != kCarriageReturn && *from != kLineFeed) ++from;
  return from;
}

const char* FindBytePlain(const char* from, const char* end, char byte) {
  while (from < end && *from != byte) ++from;
  return from;
}

}  // namespace line_end_kernels

namespace {

namespace kernels = line_end_kernels;

struct KernelFunctions {
  const char* (*findLine)(const char* from, const char* end, char mark, std::uint64_t& lineEnds);
  const char* (*findByte)(const char* from, const char* end, char byte);
  const char* (*findBreak)(const char* from, const char* end);
};

constexpr KernelFunctions kPlainFunctions = {kernels::FindLinePlain, kernels::FindBytePlain, kernels::FindBreakPlain};

const KernelFunctions& FunctionsOf(LineEndKernel kernel) {
#if defined(BRISVANE_X86_VECTOR_KERNELS)
  static constexpr KernelFunctions kSse2Functions = {kernels::FindLineSse2, kernels::FindByteSse2,
                                                     kernels::FindBreakSse2};
  static constexpr KernelFunctions kAvx2Functions = {kernels::FindLineAvx2, kernels::FindByteAvx2,
                                                     kernels::FindBreakAvx2};
  if (kernel == LineEndKernel::Avx2) return kAvx2Functions;
  if (kernel == LineEndKernel::Sse2) return kSse2Functions;
#endif
  (void)kernel;
  return kPlainFunctions;
}

// Chosen once: the index asks for each line that matters, hundreds of thousands of times.
const KernelFunctions& ChosenFunctions() {
  static const KernelFunctions& chosen = FunctionsOf(WidestVectorKernel());
  return chosen;
}

const KernelFunctions& UsableFunctions(LineEndKernel kernel) { return FunctionsOf(UsableVectorKernel(kernel)); }

}  // namespace

const char* FindByteWith(LineEndKernel kernel, const char* from, const char* end, char byte) {
  return UsableFunctions(kernel).findByte(from, end, byte);
}

const char* FindLineBreakWith(LineEndKernel kernel, const char* from, const char* end) {
  return UsableFunctions(kernel).findBreak(from, end);
}

const char* FindLineBeginningWithKernel(LineEndKernel kernel, const char* from, const char* end, char mark,
                                        std::uint64_t& lineEnds) {
  return UsableFunctions(kernel).findLine(from, end, mark, lineEnds);
}

const char* FindLineBeginningWith(const char* from, const char* end, char mark, std::uint64_t& lineEnds) {
  return ChosenFunctions().findLine(from, end, mark, lineEnds);
}

const char* FindLineBreak(const char* from, const char* end) { return ChosenFunctions().findBreak(from, end); }

const char* FindByte(const char* from, const char* end, char byte) {
  return ChosenFunctions().findByte(from, end, byte);
}

}  // namespace brisvane
