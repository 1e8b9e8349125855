#pragma once
// The index's scan for the lines it looks at, counting in bulk the line ends of those it skips.
// A line end is every CR, and every LF that does not directly follow a CR.
#include <cstddef>
#include <cstdint>

#include "shared/VectorKernels.h"

namespace brisvane {

// Bytes a scan may read around [from, end): from[-1], and this many after end.
inline constexpr std::size_t kLineEndsLookBehind = 1;
inline constexpr std::size_t kLineEndsTrailingBytes = 64;

// The ways to scan (VectorKernels.h): a plain loop, 16 bytes a step, 32 bytes a step. Each
// function comes also with a given kernel, so all can be compared; a kernel the processor lacks
// falls back to the widest it has.
using LineEndKernel = VectorKernel;

// The first line of [from, end) that begins with mark: a byte equal to mark whose byte before
// (from[-1] for the first) ends a line; end when there is none. lineEnds gains the line ends in
// [from, found). One pass, counting and searching together: the index's step from one line that
// matters to the next. May read around the range as kLineEndsLookBehind and
// kLineEndsTrailingBytes say.
const char* FindLineBeginningWith(const char* from, const char* end, char mark, std::uint64_t& lineEnds);
const char* FindLineBeginningWithKernel(LineEndKernel kernel, const char* from, const char* end, char mark,
                                        std::uint64_t& lineEnds);

// The first CR or LF of [from, end), or end: where a line read whole ends. May read up to
// kLineEndsTrailingBytes after the range.
const char* FindLineBreak(const char* from, const char* end);
const char* FindLineBreakWith(LineEndKernel kernel, const char* from, const char* end);

// The first byte of [from, end) equal to byte, or end; nothing outside [from, end) is read. The
// index's search for the next line that may matter, 64 bytes a step whatever the C library
// (Windows' memchr looks at one byte at a time).
const char* FindByte(const char* from, const char* end, char byte);
const char* FindByteWith(LineEndKernel kernel, const char* from, const char* end, char byte);

}  // namespace brisvane
