#include "platform/sdl/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace fv::sdl {

void keepHeapSmall() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from raising it after the first large block is freed,
  // which would keep every later full-screen picture in the heap.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace fv::sdl
