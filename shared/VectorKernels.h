#pragma once
// Which vector code the processor runs, for the loops that come in kernels of each width (the
// line reader's line ends, the RAM search's pass): plain C++ everywhere, 16 bytes a step with SSE2
// (which both builds require), 32 with AVX2 where the processor has it. Asked once.
#include <cstdint>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
// The SSE2 and AVX2 kernels are built, each function for its own width (no global flag: the i686
// program must still run where there is no AVX2).
#define BRISVANE_X86_VECTOR_KERNELS 1
#endif

namespace brisvane {

// Slowest first.
enum class VectorKernel : std::uint8_t { Plain, Sse2, Avx2 };

// The widest kernel the processor runs: AVX2 only with the one-instruction bit count every AVX2
// processor has.
VectorKernel WidestVectorKernel();

// kernel, or the widest the processor runs where it lacks that one.
VectorKernel UsableVectorKernel(VectorKernel kernel);

}  // namespace brisvane
