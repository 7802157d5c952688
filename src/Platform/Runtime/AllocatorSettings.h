// How the process allocates, set once at start before other threads.
// Picture-sized blocks: glibc raises its mmap threshold each time a large mapped block is freed, after
// which pictures come from the per-thread heaps, whose freed memory stays with the process: every clip
// loaded again grew the program by tens of megabytes. Fixing the threshold keeps such blocks mapped, so
// freeing one gives it back. libx264 asks for huge pages for its pictures and rounds each block up to
// whole 2 MiB pages: about a tenth of its memory held nothing. Without huge pages it encodes as fast and
// holds only what it uses.
// Small blocks: glibc's fast bins keep freed small blocks unmerged, and the next larger request merges
// them all at once under the heap's lock. Freeing tens of thousands of layers on the release thread so
// left that merge to the main thread's next allocation, or held the main thread waiting on the lock while
// the release thread, without a core on a busy machine, merged them. Without fast bins each free merges its
// own block; the per-thread caches still serve small blocks without a lock.
#pragma once

namespace tessaroy::platform {

// Blocks of this size and more are mapped on their own (glibc's own starting value).
constexpr int largeAllocationBytes = 128 * 1024;

void setUpAllocator();

} // namespace tessaroy::platform
