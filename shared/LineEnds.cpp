#include "shared/LineEnds.h"

#include "shared/LineEndKernels.h"

namespace brisvane {
namespace line_end_kernels {

std::uint64_t CountPlain(const char* from, const char* end) {
  std::uint64_t count = 0;
  for (; from < end; ++from) {
    count += *from == kCarriageReturn || (*from == kLineFeed && from[-1] != kCarriageReturn);
  }
  return count;
}

const char* FindLinePlain(const char* from, const char* end, char mark, std::uint64_t& lineEnds) {
  for (; from < end; ++from) {
    const bool afterBreak = from[-1] == kCarriageReturn || from[-1] == kLineFeed;
    if (*from == mark && afterBreak) return from;
    lineEnds += *from == kCarriageReturn || (*from == kLineFeed && from[-1] != kCarriageReturn);
  }
  return end;
}

const char* FindBytePlain(const char* from, const char* end, char byte) {
  while (from < end && *from != byte) ++from;
  return from;
}

}  // namespace line_end_kernels

namespace {

namespace kernels = line_end_kernels;

LineEndKernel WidestKernel() {
#if defined(BRISVANE_X86_LINE_END_KERNELS)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return LineEndKernel::Avx2;
  if (__builtin_cpu_supports("sse2")) return LineEndKernel::Sse2;
#endif
  return LineEndKernel::Plain;
}

struct KernelFunctions {
  std::uint64_t (*count)(const char* from, const char* end);
  const char* (*findLine)(const char* from, const char* end, char mark, std::uint64_t& lineEnds);
  const char* (*findByte)(const char* from, const char* end, char byte);
};

constexpr KernelFunctions kPlainFunctions = {kernels::CountPlain, kernels::FindLinePlain, kernels::FindBytePlain};

const KernelFunctions& FunctionsOf(LineEndKernel kernel) {
#if defined(BRISVANE_X86_LINE_END_KERNELS)
  static constexpr KernelFunctions kSse2Functions = {kernels::CountSse2, kernels::FindLineSse2,
                                                     kernels::FindByteSse2};
  static constexpr KernelFunctions kAvx2Functions = {kernels::CountAvx2, kernels::FindLineAvx2,
                                                     kernels::FindByteAvx2};
  if (kernel == LineEndKernel::Avx2) return kAvx2Functions;
  if (kernel == LineEndKernel::Sse2) return kSse2Functions;
#endif
  (void)kernel;
  return kPlainFunctions;
}

// Chosen once: the index asks for each line that matters, hundreds of thousands of times.
const KernelFunctions& ChosenFunctions() {
  static const KernelFunctions& chosen = FunctionsOf(ChosenLineEndKernel());
  return chosen;
}

// The kernel asked for, or the widest the processor has when it lacks that one.
const KernelFunctions& UsableFunctions(LineEndKernel kernel) {
  const LineEndKernel widest = ChosenLineEndKernel();
  return FunctionsOf(kernel > widest ? widest : kernel);
}

}  // namespace

LineEndKernel ChosenLineEndKernel() {
  static const LineEndKernel chosen = WidestKernel();
  return chosen;
}

std::uint64_t CountLineEndsWith(LineEndKernel kernel, const char* from, const char* end) {
  return UsableFunctions(kernel).count(from, end);
}

const char* FindByteWith(LineEndKernel kernel, const char* from, const char* end, char byte) {
  return UsableFunctions(kernel).findByte(from, end, byte);
}

const char* FindLineBeginningWithKernel(LineEndKernel kernel, const char* from, const char* end, char mark,
                                        std::uint64_t& lineEnds) {
  return UsableFunctions(kernel).findLine(from, end, mark, lineEnds);
}

std::uint64_t CountLineEnds(const char* from, const char* end) { return ChosenFunctions().count(from, end); }

const char* FindLineBeginningWith(const char* from, const char* end, char mark, std::uint64_t& lineEnds) {
  return ChosenFunctions().findLine(from, end, mark, lineEnds);
}

const char* FindByte(const char* from, const char* end, char byte) { return ChosenFunctions().findByte(from, end, byte); }

}  // namespace brisvane
