#pragma once
// Counting line ends in bulk, for the index scan that skips the lines it does not look at.
// A line end is every CR, and every LF that does not directly follow a CR.
#include <cstddef>
#include <cstdint>

namespace brisvane {

// Bytes a count may read around [from, end): from[-1], and this many after end.
inline constexpr std::size_t kLineEndsLookBehind = 1;
inline constexpr std::size_t kLineEndsTrailingBytes = 64;

enum class LineEndKernel { Plain, Vector };

// The kernel CountLineEnds uses: Vector where the processor has it, Plain elsewhere.
LineEndKernel ChosenLineEndKernel();

// Line ends in [from, end); from[-1] is the byte before (a line end there is not counted).
std::uint64_t CountLineEnds(const char* from, const char* end);
// The same with a given kernel, so both can be compared; Vector falls back to Plain where the
// processor lacks it.
std::uint64_t CountLineEndsWith(LineEndKernel kernel, const char* from, const char* end);

}  // namespace brisvane
