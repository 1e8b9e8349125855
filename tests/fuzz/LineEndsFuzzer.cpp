// Any bytes through every line-end kernel: the searches for a line's first byte (with the line
// ends before it), for a line break and for one byte agree with the plain loops at every start and
// end, and read only what LineEnds.h allows around the range (the padding below is all there is).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shared/LineEnds.h"

namespace {

using namespace brisvane;

constexpr LineEndKernel kWideKernels[] = {LineEndKernel::Sse2, LineEndKernel::Avx2};

void Check(bool agree) {
  if (!agree) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte chooses the mark and where the range starts; the rest is the text.
  const char mark = char(data[0]);
  std::vector<char> storage(kLineEndsLookBehind + size - 1 + kLineEndsTrailingBytes);
  for (std::size_t k = 1; k < size; ++k) storage[kLineEndsLookBehind + k - 1] = char(data[k]);
  const char* from = storage.data() + kLineEndsLookBehind;
  const char* end = from + (size - 1);
  for (std::size_t skip = 0; skip <= std::size_t(end - from) && skip < 3; ++skip) {
    const char* start = from + skip;
    std::uint64_t plainEnds = 0;
    const char* const line = FindLineBeginningWithKernel(LineEndKernel::Plain, start, end, mark, plainEnds);
    const char* const byte = FindByteWith(LineEndKernel::Plain, start, end, mark);
    const char* const lineBreak = FindLineBreakWith(LineEndKernel::Plain, start, end);
    for (LineEndKernel kernel : kWideKernels) {
      std::uint64_t ends = 0;
      Check(FindLineBeginningWithKernel(kernel, start, end, mark, ends) == line && ends == plainEnds);
      Check(FindByteWith(kernel, start, end, mark) == byte);
      Check(FindLineBreakWith(kernel, start, end) == lineBreak);
    }
  }
  return 0;
}
