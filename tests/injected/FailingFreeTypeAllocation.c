/* Preloaded into the real game (LD_PRELOAD): the Nth malloc that FreeType makes, N from
   ZORVANE_FREETYPE_FAILING_MALLOC, returns null as when memory has run out. Every other call is
   the C library's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

extern void* __libc_malloc(size_t size);

static int failing = -1; /* -1: not read yet; 0: none */
static int calls = 0;

static int fromFreeType(const void* caller) {
    Dl_info info;
    if (dladdr(caller, &info) == 0 || info.dli_fname == NULL) {
        return 0;
    }
    return strstr(info.dli_fname, "libfreetype.so") != NULL;
}

void* malloc(size_t size) {
    if (failing < 0) {
        const char* n = getenv("ZORVANE_FREETYPE_FAILING_MALLOC");
        failing = n != NULL ? atoi(n) : 0;
    }
    if (failing > 0 && fromFreeType(__builtin_return_address(0)) && ++calls == failing) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_malloc(size);
}
