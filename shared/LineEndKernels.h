#pragma once
// The kernels behind LineEnds.h, one file each: the plain loops every processor runs, 16 bytes a
// step with SSE2 (what both builds require), and 32 bytes a step with AVX2 where the processor
// has it, which halves the index's scan of a large database. Each does what its LineEnds.h
// function says, with the same reads around the range; LineEnds.cpp picks one per processor.
#include <cstdint>

#include "shared/VectorKernels.h"

namespace brisvane::line_end_kernels {

inline constexpr char kLineFeed = '\n';
inline constexpr char kCarriageReturn = '\r';

const char* FindLinePlain(const char* from, const char* end, char mark, std::uint64_t& lineEnds);
const char* FindBytePlain(const char* from, const char* end, char byte);
const char* FindBreakPlain(const char* from, const char* end);

#if defined(BRISVANE_X86_VECTOR_KERNELS)
const char* FindLineSse2(const char* from, const char* end, char mark, std::uint64_t& lineEnds);
const char* FindByteSse2(const char* from, const char* end, char byte);
const char* FindBreakSse2(const char* from, const char* end);

const char* FindLineAvx2(const char* from, const char* end, char mark, std::uint64_t& lineEnds);
const char* FindByteAvx2(const char* from, const char* end, char byte);
const char* FindBreakAvx2(const char* from, const char* end);
#endif

}  // namespace brisvane::line_end_kernels
