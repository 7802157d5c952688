#include "Platform/Runtime/AllocatorSettings.h"

#include <malloc.h>
#include <sys/prctl.h>

namespace tessaroy::platform {

void setUpAllocator()
{
    // Setting the threshold at all turns glibc's dynamic adjustment off.
    mallopt(M_MMAP_THRESHOLD, largeAllocationBytes);
    mallopt(M_MXFAST, 0);
    // Where the kernel gives huge pages only to blocks that ask for them (its default), this reaches
    // libx264 alone.
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

} // namespace tessaroy::platform
