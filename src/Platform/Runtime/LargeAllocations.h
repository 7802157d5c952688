// How the process allocates picture-sized blocks. glibc raises its mmap threshold each time a large
// mapped block is freed, after which pictures come from the per-thread heaps, whose freed memory stays
// with the process: every clip loaded again grew the program by tens of megabytes. Fixing the threshold
// keeps such blocks mapped, so freeing one gives it back. libx264 asks for huge pages for its pictures
// and rounds each block up to whole 2 MiB pages: about a tenth of its memory held nothing. Without huge
// pages it encodes as fast and holds only what it uses. Called once at start, before other threads.
#pragma once

namespace tessaroy::platform {

// Blocks of this size and more are mapped on their own (glibc's own starting value).
constexpr int largeAllocationBytes = 128 * 1024;

void keepLargeAllocationsMapped();

} // namespace tessaroy::platform
