#pragma once
#include <cstdint>

// Heap allocations made by the calling thread between start and stop. The bench program
// replaces operator new and malloc, calloc and realloc with counting versions that hand on to
// the C library's allocator, so every allocation is seen: ours through operator new, and the C
// libraries' (Mesa, Xlib, SDL) through malloc.
struct AllocationCount {
    uint64_t news = 0;    // operator new and new[]
    uint64_t mallocs = 0; // malloc, calloc and realloc
};

// Resets the calling thread's count and starts counting. Called by the allocation benchmark
// around the frames it counts.
void startCountingAllocations();

// Stops counting and returns what the calling thread allocated since startCountingAllocations.
AllocationCount stopCountingAllocations();
