#pragma once
#include <cstdint>

// Heap allocations made by the calling thread between start and stop. A program that links
// AllocationCounter.cpp has its global operator new family replaced by counting versions on
// malloc and free, and its C allocations (malloc, calloc, realloc) counted as well: ours come
// through operator new, the C libraries' (Mesa, Xlib, SDL) through malloc. Other threads, such as
// the renderer's and the mixer's workers, do not disturb the count of the thread that counts.
struct AllocationCount {
    uint64_t news = 0;    // operator new and new[]
    uint64_t mallocs = 0; // malloc, calloc and realloc, less those made by operator new
};

// Resets the calling thread's count and starts counting.
void startCountingAllocations();

// Stops counting and returns what the calling thread allocated since startCountingAllocations.
AllocationCount stopCountingAllocations();

// From now on the calling thread's operator new fails, throwing std::bad_alloc (or returning null
// for the nothrow forms), at its n-th call, counting from 1, and at every call after it, as when
// memory has run out. 0 stops the failures.
void failNewFrom(uint64_t n);

// From now on the calling thread's n-th operator new, counting from 1, fails as above; the ones
// after it succeed again. 0 fails none. The calls seen since are in newsSinceFailingSet.
void failNewNumber(uint64_t n);
uint64_t newsSinceFailingSet();

// From now on the calling thread's n-th C allocation (malloc, calloc or realloc, not under an
// operator new), counting from 1, returns null as when memory has run out; the ones after it
// succeed again. 0 fails none. C allocations seen since are in mallocsSinceFailingSet.
void failMallocNumber(uint64_t n);
uint64_t mallocsSinceFailingSet();
