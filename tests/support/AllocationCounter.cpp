#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace {
thread_local bool counting = false;
// The malloc under an operator new is not counted twice. Volatile: the compiler takes malloc for
// a function that cannot read this variable and would drop the store before the call.
thread_local volatile bool insideNew = false;
thread_local AllocationCount counted;
thread_local uint64_t failingFrom = 0;   // 0: none fail
thread_local bool failingOnce = false;   // only the call at failingFrom fails
thread_local uint64_t newsSeen = 0;      // since failingFrom was set
thread_local uint64_t failingMalloc = 0; // 0: none fails
thread_local uint64_t mallocsSeen = 0;

void countMalloc() {
    if (counting && !insideNew) {
        ++counted.mallocs;
    }
}

// Every operator new below comes here, and every operator delete frees with free(): libraries
// (Mesa's shader compiler among them) allocate with one form and free with another, and a form
// left to the C++ library would come from the same heap only by chance.
void* allocate(size_t size) noexcept {
    if (counting) {
        ++counted.news;
    }
    if (failingFrom != 0) {
        ++newsSeen;
        if (failingOnce ? newsSeen == failingFrom : newsSeen >= failingFrom) {
            return nullptr;
        }
    }
    insideNew = true;
    void* p = std::malloc(size == 0 ? 1 : size);
    insideNew = false;
    return p;
}
} // namespace

void startCountingAllocations() {
    counted = AllocationCount();
    counting = true;
}

AllocationCount stopCountingAllocations() {
    counting = false;
    return counted;
}

void failNewFrom(uint64_t n) {
    failingFrom = n;
    failingOnce = false;
    newsSeen = 0;
}

void failNewNumber(uint64_t n) {
    failingFrom = n;
    failingOnce = true;
    newsSeen = 0;
}

uint64_t newsSinceFailingSet() {
    return newsSeen;
}

void failMallocNumber(uint64_t n) {
    failingMalloc = n;
    mallocsSeen = 0;
}

uint64_t mallocsSinceFailingSet() {
    return mallocsSeen;
}

#ifdef ZORVANE_ADDRESS_SANITIZER
// AddressSanitizer brings its own malloc and reports every block it hands out to a hook; blocks
// it hands out must come back to its own free, so malloc stays its own. The hook is declared
// here as the sanitizers' interface has it: gcc ships no header for it.
using MallocHook = void (*)(const volatile void* block, size_t size);
using FreeHook = void (*)(const volatile void* block);
extern "C" int __sanitizer_install_malloc_and_free_hooks(MallocHook mallocHook, FreeHook freeHook);

namespace {
void onSanitizerMalloc(const volatile void*, size_t) {
    countMalloc();
}
void onSanitizerFree(const volatile void*) {}
[[maybe_unused]] const int hookInstalled =
    __sanitizer_install_malloc_and_free_hooks(onSanitizerMalloc, onSanitizerFree);
} // namespace
#else
// glibc's own allocator entry points, under the names it exports for replacements like these;
// free() stays the C library's, as every block comes from its allocator.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

namespace {
// Counts one C allocation not made under operator new; true when it is to fail.
bool mallocFails() {
    if (insideNew) {
        return false;
    }
    ++mallocsSeen;
    return failingMalloc != 0 && mallocsSeen == failingMalloc;
}
} // namespace

extern "C" void* malloc(size_t size) {
    countMalloc();
    return mallocFails() ? nullptr : __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    countMalloc();
    return mallocFails() ? nullptr : __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, size_t size) {
    countMalloc();
    return mallocFails() ? nullptr : __libc_realloc(p, size);
}
#endif

void* operator new(size_t size) {
    if (void* p = allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
