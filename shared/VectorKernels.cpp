#include "shared/VectorKernels.h"

namespace brisvane {
namespace {

VectorKernel AskTheProcessor() {
#if defined(BRISVANE_X86_VECTOR_KERNELS)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return VectorKernel::Avx2;
  if (__builtin_cpu_supports("sse2")) return VectorKernel::Sse2;
#endif
  return VectorKernel::Plain;
}

}  // namespace

VectorKernel WidestVectorKernel() {
  static const VectorKernel widest = AskTheProcessor();
  return widest;
}

VectorKernel UsableVectorKernel(VectorKernel kernel) {
  const VectorKernel widest = WidestVectorKernel();
  return kernel > widest ? widest : kernel;
}

}  // namespace brisvane
