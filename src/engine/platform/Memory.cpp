#include "engine/platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vz::Memory {

void ConfigureAllocator() {
#if defined(__GLIBC__)
    // glibc raises its threshold to the largest block freed, after which pictures of megabytes come
    // from the heap and stay there; a fixed threshold keeps them mapped, returned on free.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
}

void ReturnFreed() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace vz::Memory
