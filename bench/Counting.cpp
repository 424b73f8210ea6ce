#include "Counting.h"

#include <cstddef>
#include <new>

// glibc's own allocator entry points, under the names it exports for replacements like these.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

namespace {
// Per thread: the renderer's and the mixer's worker threads do not disturb the count of the
// thread that runs the frame.
thread_local bool counting = false;
thread_local AllocationCount counted;
} // namespace

void startCountingAllocations() {
    counted = AllocationCount();
    counting = true;
}

AllocationCount stopCountingAllocations() {
    counting = false;
    return counted;
}

extern "C" void* malloc(size_t size) {
    if (counting) {
        ++counted.mallocs;
    }
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    if (counting) {
        ++counted.mallocs;
    }
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, size_t size) {
    if (counting) {
        ++counted.mallocs;
    }
    return __libc_realloc(p, size);
}

// free() stays the C library's: every block above comes from its allocator.
void* operator new(size_t size) {
    if (counting) {
        ++counted.news;
    }
    if (void* p = __libc_malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
