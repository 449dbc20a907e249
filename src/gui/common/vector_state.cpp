#include "gui/common/vector_state.h"

namespace vostrel {

void ClearUpperVectorState() {
#if defined(__x86_64__) && defined(__GNUC__)
  // The instruction exists only on processors with AVX; without AVX there is nothing to clear.
  if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper" ::: "memory");
#endif
}

}  // namespace vostrel
