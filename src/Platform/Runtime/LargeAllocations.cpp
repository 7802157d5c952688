#include "Platform/Runtime/LargeAllocations.h"

#include <malloc.h>

namespace tessaroy::platform {

void keepLargeAllocationsMapped()
{
    // Setting the threshold at all turns glibc's dynamic adjustment off.
    mallopt(M_MMAP_THRESHOLD, largeAllocationBytes);
}

} // namespace tessaroy::platform
