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

// The kernel asked for, or the widest the processor has when it lacks that one.
LineEndKernel Usable(LineEndKernel kernel) {
  const LineEndKernel widest = ChosenLineEndKernel();
  return kernel > widest ? widest : kernel;
}

}  // namespace

LineEndKernel ChosenLineEndKernel() {
  static const LineEndKernel chosen = WidestKernel();
  return chosen;
}

std::uint64_t CountLineEndsWith(LineEndKernel kernel, const char* from, const char* end) {
  switch (Usable(kernel)) {
#if defined(BRISVANE_X86_LINE_END_KERNELS)
    case LineEndKernel::Avx2: return kernels::CountAvx2(from, end);
    case LineEndKernel::Sse2: return kernels::CountSse2(from, end);
#endif
    default: return kernels::CountPlain(from, end);
  }
}

const char* FindByteWith(LineEndKernel kernel, const char* from, const char* end, char byte) {
  switch (Usable(kernel)) {
#if defined(BRISVANE_X86_LINE_END_KERNELS)
    case LineEndKernel::Avx2: return kernels::FindByteAvx2(from, end, byte);
    case LineEndKernel::Sse2: return kernels::FindByteSse2(from, end, byte);
#endif
    default: return kernels::FindBytePlain(from, end, byte);
  }
}

const char* FindLineBeginningWithKernel(LineEndKernel kernel, const char* from, const char* end, char mark,
                                        std::uint64_t& lineEnds) {
  switch (Usable(kernel)) {
#if defined(BRISVANE_X86_LINE_END_KERNELS)
    case LineEndKernel::Avx2: return kernels::FindLineAvx2(from, end, mark, lineEnds);
    case LineEndKernel::Sse2: return kernels::FindLineSse2(from, end, mark, lineEnds);
#endif
    default: return kernels::FindLinePlain(from, end, mark, lineEnds);
  }
}

std::uint64_t CountLineEnds(const char* from, const char* end) {
  return CountLineEndsWith(ChosenLineEndKernel(), from, end);
}

const char* FindLineBeginningWith(const char* from, const char* end, char mark, std::uint64_t& lineEnds) {
  return FindLineBeginningWithKernel(ChosenLineEndKernel(), from, end, mark, lineEnds);
}

const char* FindByte(const char* from, const char* end, char byte) {
  return FindByteWith(ChosenLineEndKernel(), from, end, byte);
}

}  // namespace brisvane
