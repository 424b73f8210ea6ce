/* Preloaded into the real game (LD_PRELOAD) by the fault campaign (tests/faults/campaign.py):
   fails the Nth call of one kind, made from one loaded object or on one file, with the errno
   the real call gives, and lets every other call through to the C library.

   Environment:
     ZORVANE_FAULT_CALL   the kind of call: open fopen read fread pread write pwrite fsync
                          fdatasync ftruncate mmap malloc calloc realloc new
     ZORVANE_FAULT_WHERE  "object:NAME" counts the calls made from the loaded object NAME (the
                          file name as the loader has it: zorvane, libSDL2-2.0.so.0, ...);
                          "path:SUFFIX" counts the calls on a file whose path ends in SUFFIX
                          (by the path given to open, or the path the descriptor was opened at)
     ZORVANE_FAULT_NTH    the first call that fails, counting from 1
     ZORVANE_FAULT_TIMES  how many calls fail from there on (default 1; 0 for every one)
     ZORVANE_FAULT_ERRNO  the errno a failed call sets: a name (EIO) or a number; by default
                          the one the call most often gives (see defaultErrno)
     ZORVANE_FAULT_LOG    a file that gets one line per failed call, and the backtrace of a
                          crash (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL)
     ZORVANE_FAULT_COUNTS a file written at exit: how many calls of each kind each object and
                          each file saw, "KIND<TAB>object:NAME|path:PATH<TAB>COUNT" per line

   Nothing here allocates on the way through a call: objects, paths and counters live in fixed
   tables, the memory calls go to glibc's own __libc_malloc family, and the others to the next
   definition found by dlsym(RTLD_NEXT) once, at load. Counters are atomic, since SDL's audio
   thread calls in too. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern char* program_invocation_short_name;

/* ------------------------------------------------------------------------------------------ */
/* The kinds of call. */

enum Kind {
    KindOpen,
    KindFopen,
    KindRead,
    KindFread,
    KindPread,
    KindWrite,
    KindPwrite,
    KindFsync,
    KindFdatasync,
    KindFtruncate,
    KindMmap,
    KindMalloc,
    KindCalloc,
    KindRealloc,
    KindNew,
    KindCount
};

static const char* const kindNames[KindCount] = {
    "open",      "fopen",     "read", "fread",  "pread",  "write",   "pwrite", "fsync",
    "fdatasync", "ftruncate", "mmap", "malloc", "calloc", "realloc", "new"};

static int defaultErrno(int kind) {
    switch (kind) {
    case KindOpen:
    case KindFopen:
        return EACCES;
    case KindRead:
    case KindFread:
    case KindPread:
    case KindFsync:
    case KindFdatasync:
    case KindFtruncate:
        return EIO;
    case KindWrite:
    case KindPwrite:
        return ENOSPC;
    default:
        return ENOMEM;
    }
}

static const struct {
    const char* name;
    int value;
} errnoNames[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"ENOENT", ENOENT},
                  {"EMFILE", EMFILE}, {"ENOMEM", ENOMEM}, {"EROFS", EROFS},   {"EDQUOT", EDQUOT},
                  {"EINTR", EINTR},   {"EAGAIN", EAGAIN}, {"EPERM", EPERM},   {"ENFILE", ENFILE}};

/* ------------------------------------------------------------------------------------------ */
/* Fixed tables: loaded objects by address range, files by path, descriptors to files. */

#define MAX_OBJECTS 512
#define MAX_RANGES 1024
#define MAX_PATHS 1024
#define PATH_POOL (128 * 1024)
#define MAX_FDS 4096

struct Range {
    uintptr_t start, end;
    int object;
};

static char objectNames[MAX_OBJECTS][64];
static int objectCount;
static struct Range ranges[MAX_RANGES];
static int rangeCount; /* read without the lock: written before it is raised */
static char pathPool[PATH_POOL];
static size_t pathPoolUsed;
static const char* paths[MAX_PATHS];
static int pathCount;
static int fdPath[MAX_FDS]; /* path index + 1, or 0 */

static unsigned objectCalls[KindCount][MAX_OBJECTS];
static unsigned pathCalls[KindCount][MAX_PATHS];
static unsigned unknownCalls[KindCount];

static int tableLock;
static void lockTables(void) {
    while (__atomic_exchange_n(&tableLock, 1, __ATOMIC_ACQUIRE)) {
        while (__atomic_load_n(&tableLock, __ATOMIC_RELAXED)) {
        }
    }
}
static void unlockTables(void) {
    __atomic_store_n(&tableLock, 0, __ATOMIC_RELEASE);
}

/* Set while this thread is inside the library's own work, so that the allocations of dladdr,
   dl_iterate_phdr or backtrace pass straight through uncounted. */
static __thread int insideLibrary __attribute__((tls_model("initial-exec")));
/* Set while SDL's allocator, called from another object, allocates for it: that call was
   counted for its caller already, so the malloc under it is not counted again for SDL. */
static __thread int forwarding __attribute__((tls_model("initial-exec")));
/* Set by a failing operator new or SDL allocation: the C library's allocation it makes next
   fails, so that what follows a failure (a throw, a program's own recovery) runs as it would. */
static __thread int failNextMalloc __attribute__((tls_model("initial-exec")));

/* ------------------------------------------------------------------------------------------ */
/* Configuration, read once at load. */

static int configured; /* a call kind to fail is set */
static int targetKind = -1;
static int targetIsPath; /* else an object */
static char targetWhere[PATH_MAX];
static unsigned long targetNth;
static unsigned long targetTimes = 1;
static int targetErrno;
static unsigned long targetSeen;
static int counting;
static char countsFile[PATH_MAX];
static char logFile[PATH_MAX];
static int targetObject = -2; /* object index once known; -2 not yet looked up */
static char pathMatches[MAX_PATHS];

typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenatFn)(int, const char*, int, ...);
typedef FILE* (*FopenFn)(const char*, const char*);
typedef ssize_t (*ReadFn)(int, void*, size_t);
typedef size_t (*FreadFn)(void*, size_t, size_t, FILE*);
typedef ssize_t (*PreadFn)(int, void*, size_t, off_t);
typedef ssize_t (*WriteFn)(int, const void*, size_t);
typedef ssize_t (*PwriteFn)(int, const void*, size_t, off_t);
typedef int (*SyncFn)(int);
typedef int (*TruncateFn)(int, off_t);
typedef void* (*MmapFn)(void*, size_t, int, int, int, off_t);
typedef int (*CloseFn)(int);
typedef int (*FcloseFn)(FILE*);
typedef void* (*NewFn)(size_t);
typedef void* (*SdlMallocFn)(size_t);
typedef void* (*SdlCallocFn)(size_t, size_t);
typedef void* (*SdlReallocFn)(void*, size_t);

static OpenFn realOpen, realOpen64;
static OpenatFn realOpenat, realOpenat64;
static FopenFn realFopen, realFopen64;
static ReadFn realRead;
static FreadFn realFread;
static PreadFn realPread, realPread64;
static WriteFn realWrite;
static PwriteFn realPwrite, realPwrite64;
static SyncFn realFsync, realFdatasync;
static TruncateFn realFtruncate, realFtruncate64;
static MmapFn realMmap, realMmap64;
static CloseFn realClose;
static FcloseFn realFclose;
static NewFn realNew, realNewArray;
static SdlMallocFn realSdlMalloc;
static SdlCallocFn realSdlCalloc;
static SdlReallocFn realSdlRealloc;

static int kindNamed(const char* name) {
    for (int k = 0; k < KindCount; ++k) {
        if (strcmp(kindNames[k], name) == 0) {
            return k;
        }
    }
    return -1;
}

static int errnoNamed(const char* name) {
    for (size_t i = 0; i < sizeof errnoNames / sizeof errnoNames[0]; ++i) {
        if (strcmp(errnoNames[i].name, name) == 0) {
            return errnoNames[i].value;
        }
    }
    return (int)strtol(name, NULL, 10);
}

static void stopWith(const char* what, const char* value) {
    char line[512];
    int n = snprintf(line, sizeof line, "FailingCalls: %s: %s\n", what, value ? value : "(unset)");
    if (n > 0 && realWrite != NULL) {
        ssize_t ignored = realWrite(2, line, (size_t)n);
        (void)ignored;
    }
    _exit(125);
}

static void copyEnv(char* to, size_t size, const char* name) {
    const char* value = getenv(name);
    if (value != NULL) {
        snprintf(to, size, "%s", value);
    }
}

/* ------------------------------------------------------------------------------------------ */
/* Loaded objects. */

static int objectNamed(const char* fullName) {
    const char* name = fullName;
    if (name == NULL || name[0] == '\0') {
        name = program_invocation_short_name;
    } else {
        const char* slash = strrchr(name, '/');
        if (slash != NULL) {
            name = slash + 1;
        }
    }
    for (int i = 0; i < objectCount; ++i) {
        if (strcmp(objectNames[i], name) == 0) {
            return i;
        }
    }
    if (objectCount == MAX_OBJECTS) {
        return -1;
    }
    snprintf(objectNames[objectCount], sizeof objectNames[0], "%s", name);
    if (!targetIsPath && targetObject < 0 && strcmp(objectNames[objectCount], targetWhere) == 0) {
        targetObject = objectCount;
    }
    return objectCount++;
}

static int addRanges(struct dl_phdr_info* info, size_t size, void* unused) {
    (void)size;
    (void)unused;
    int object = -1;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* header = &info->dlpi_phdr[i];
        if (header->p_type != PT_LOAD || !(header->p_flags & PF_X)) {
            continue;
        }
        if (object < 0) {
            object = objectNamed(info->dlpi_name);
            if (object < 0) {
                return 0;
            }
        }
        uintptr_t start = info->dlpi_addr + header->p_vaddr;
        int known = 0;
        for (int r = 0; r < rangeCount; ++r) {
            known |= ranges[r].start == start;
        }
        if (!known && rangeCount < MAX_RANGES) {
            ranges[rangeCount].start = start;
            ranges[rangeCount].end = start + header->p_memsz;
            ranges[rangeCount].object = object;
            __atomic_store_n(&rangeCount, rangeCount + 1, __ATOMIC_RELEASE);
        }
    }
    return 0;
}

/* The loaded object whose code holds `address`; -1 when none does. Objects loaded later
   (dlopen) are found by looking at the loader's list again on a miss. */
static int objectAt(uintptr_t address) {
    int count = __atomic_load_n(&rangeCount, __ATOMIC_ACQUIRE);
    for (int r = 0; r < count; ++r) {
        if (address >= ranges[r].start && address < ranges[r].end) {
            return ranges[r].object;
        }
    }
    insideLibrary++;
    lockTables();
    dl_iterate_phdr(addRanges, NULL);
    unlockTables();
    insideLibrary--;
    count = __atomic_load_n(&rangeCount, __ATOMIC_ACQUIRE);
    for (int r = 0; r < count; ++r) {
        if (address >= ranges[r].start && address < ranges[r].end) {
            return ranges[r].object;
        }
    }
    return -1;
}

/* ------------------------------------------------------------------------------------------ */
/* Files. */

static int endsWith(const char* text, const char* suffix) {
    size_t a = strlen(text), b = strlen(suffix);
    return a >= b && strcmp(text + a - b, suffix) == 0;
}

static int pathNamed(const char* path) {
    if (path == NULL) {
        return -1;
    }
    lockTables();
    int found = -1;
    for (int i = 0; i < pathCount && found < 0; ++i) {
        if (strcmp(paths[i], path) == 0) {
            found = i;
        }
    }
    size_t length = strlen(path) + 1;
    if (found < 0 && pathCount < MAX_PATHS && pathPoolUsed + length <= PATH_POOL) {
        char* copy = pathPool + pathPoolUsed;
        memcpy(copy, path, length);
        pathPoolUsed += length;
        pathMatches[pathCount] = targetIsPath && endsWith(copy, targetWhere);
        paths[pathCount] = copy;
        found = pathCount++;
    }
    unlockTables();
    return found;
}

static int pathOfFd(int fd) {
    return fd >= 0 && fd < MAX_FDS ? __atomic_load_n(&fdPath[fd], __ATOMIC_RELAXED) - 1 : -1;
}

static void rememberFd(int fd, int path) {
    if (fd >= 0 && fd < MAX_FDS) {
        __atomic_store_n(&fdPath[fd], path + 1, __ATOMIC_RELAXED);
    }
}

/* ------------------------------------------------------------------------------------------ */
/* The log of failed calls and crashes. */

static void logLine(const char* text) {
    if (logFile[0] == '\0' || realOpen == NULL) {
        return;
    }
    int fd = realOpen(logFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ssize_t ignored = realWrite(fd, text, strlen(text));
        (void)ignored;
        realClose(fd);
    }
}

/* The frames of the call in progress, between a first and a last line: a crash's, and the
   first failed call's, so that a kept run tells where its fault was met. */
static void logFrames(const char* first, const char* last) {
    if (logFile[0] == '\0' || realOpen == NULL) {
        return;
    }
    int fd = realOpen(logFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        void* frames[64];
        int n = backtrace(frames, 64);
        ssize_t ignored = realWrite(fd, first, strlen(first));
        backtrace_symbols_fd(frames, n, fd);
        ignored = realWrite(fd, last, strlen(last));
        (void)ignored;
        realClose(fd);
    }
}

static char alternateStack[256 * 1024];

static void crashed(int signal) {
    char line[128];
    snprintf(line, sizeof line, "crash: signal %d (%s)\n", signal, strsignal(signal));
    logFrames(line, "end of backtrace\n");
    /* The handler was reset on entry: the signal kills the process as it would have. */
    raise(signal);
}

static void catchCrashes(void) {
    /* backtrace loads libgcc on its first use: do it now, not in the handler. */
    void* warm[4];
    backtrace(warm, 4);
    stack_t stack = {.ss_sp = alternateStack, .ss_size = sizeof alternateStack, .ss_flags = 0};
    sigaltstack(&stack, NULL);
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = crashed;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    const int signals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
    for (size_t i = 0; i < sizeof signals / sizeof signals[0]; ++i) {
        sigaction(signals[i], &action, NULL);
    }
}

/* ------------------------------------------------------------------------------------------ */
/* The decision, made on every call that passes through. */

/* Whether this call fails: counts it for its object (by `caller`) and its file (`path`, -1 for
   none), and answers for the one configured kind and place. */
static int shouldFail(int kind, const void* caller, int path) {
    if (insideLibrary || forwarding) {
        return 0;
    }
    int object = -2;
    if (counting) {
        insideLibrary++;
        object = objectAt((uintptr_t)caller);
        if (object >= 0) {
            __atomic_fetch_add(&objectCalls[kind][object], 1, __ATOMIC_RELAXED);
        } else {
            __atomic_fetch_add(&unknownCalls[kind], 1, __ATOMIC_RELAXED);
        }
        if (path >= 0) {
            __atomic_fetch_add(&pathCalls[kind][path], 1, __ATOMIC_RELAXED);
        }
        insideLibrary--;
    }
    if (!configured || kind != targetKind) {
        return 0;
    }
    if (targetIsPath) {
        if (path < 0 || !pathMatches[path]) {
            return 0;
        }
    } else {
        if (object == -2) {
            insideLibrary++;
            object = objectAt((uintptr_t)caller);
            insideLibrary--;
        }
        if (object < 0 || object != targetObject) {
            return 0;
        }
    }
    unsigned long seen = __atomic_add_fetch(&targetSeen, 1, __ATOMIC_RELAXED);
    if (seen < targetNth || (targetTimes != 0 && seen >= targetNth + targetTimes)) {
        return 0;
    }
    insideLibrary++;
    char line[PATH_MAX + 128];
    snprintf(line, sizeof line, "failed: %s %s%s call %lu with %s\n", kindNames[kind],
             targetIsPath ? "path:" : "object:", targetWhere, seen, strerrorname_np(targetErrno));
    logLine(line);
    if (seen == targetNth) {
        logFrames("first failed call made from:\n", "end of the first failed call's frames\n");
    }
    insideLibrary--;
    return 1;
}

#define CALLER __builtin_return_address(0)

/* ------------------------------------------------------------------------------------------ */
/* Start and end. */

static void writeCounts(void) {
    if (!counting) {
        return;
    }
    insideLibrary++;
    int fd = realOpen(countsFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char line[PATH_MAX + 128];
        for (int k = 0; k < KindCount; ++k) {
            for (int o = 0; o < objectCount; ++o) {
                unsigned n = __atomic_load_n(&objectCalls[k][o], __ATOMIC_RELAXED);
                if (n > 0) {
                    int length = snprintf(line, sizeof line, "%s\tobject:%s\t%u\n", kindNames[k],
                                          objectNames[o], n);
                    realWrite(fd, line, (size_t)length);
                }
            }
            for (int p = 0; p < pathCount; ++p) {
                unsigned n = __atomic_load_n(&pathCalls[k][p], __ATOMIC_RELAXED);
                if (n > 0) {
                    int length =
                        snprintf(line, sizeof line, "%s\tpath:%s\t%u\n", kindNames[k], paths[p], n);
                    realWrite(fd, line, (size_t)length);
                }
            }
            if (unknownCalls[k] > 0) {
                int length = snprintf(line, sizeof line, "%s\tobject:?\t%u\n", kindNames[k],
                                      unknownCalls[k]);
                realWrite(fd, line, (size_t)length);
            }
        }
        realClose(fd);
    }
    insideLibrary--;
}

__attribute__((constructor)) static void start(void) {
    insideLibrary++;
    realOpen = (OpenFn)dlsym(RTLD_NEXT, "open");
    realOpen64 = (OpenFn)dlsym(RTLD_NEXT, "open64");
    realOpenat = (OpenatFn)dlsym(RTLD_NEXT, "openat");
    realOpenat64 = (OpenatFn)dlsym(RTLD_NEXT, "openat64");
    realFopen = (FopenFn)dlsym(RTLD_NEXT, "fopen");
    realFopen64 = (FopenFn)dlsym(RTLD_NEXT, "fopen64");
    realRead = (ReadFn)dlsym(RTLD_NEXT, "read");
    realFread = (FreadFn)dlsym(RTLD_NEXT, "fread");
    realPread = (PreadFn)dlsym(RTLD_NEXT, "pread");
    realPread64 = (PreadFn)dlsym(RTLD_NEXT, "pread64");
    realWrite = (WriteFn)dlsym(RTLD_NEXT, "write");
    realPwrite = (PwriteFn)dlsym(RTLD_NEXT, "pwrite");
    realPwrite64 = (PwriteFn)dlsym(RTLD_NEXT, "pwrite64");
    realFsync = (SyncFn)dlsym(RTLD_NEXT, "fsync");
    realFdatasync = (SyncFn)dlsym(RTLD_NEXT, "fdatasync");
    realFtruncate = (TruncateFn)dlsym(RTLD_NEXT, "ftruncate");
    realFtruncate64 = (TruncateFn)dlsym(RTLD_NEXT, "ftruncate64");
    realMmap = (MmapFn)dlsym(RTLD_NEXT, "mmap");
    realMmap64 = (MmapFn)dlsym(RTLD_NEXT, "mmap64");
    realClose = (CloseFn)dlsym(RTLD_NEXT, "close");
    realFclose = (FcloseFn)dlsym(RTLD_NEXT, "fclose");
    realNew = (NewFn)dlsym(RTLD_NEXT, "_Znwm");
    realNewArray = (NewFn)dlsym(RTLD_NEXT, "_Znam");
    /* Absent in a program without SDL: its calls are then never made. */
    realSdlMalloc = (SdlMallocFn)dlsym(RTLD_NEXT, "SDL_malloc");
    realSdlCalloc = (SdlCallocFn)dlsym(RTLD_NEXT, "SDL_calloc");
    realSdlRealloc = (SdlReallocFn)dlsym(RTLD_NEXT, "SDL_realloc");

    copyEnv(countsFile, sizeof countsFile, "ZORVANE_FAULT_COUNTS");
    copyEnv(logFile, sizeof logFile, "ZORVANE_FAULT_LOG");
    counting = countsFile[0] != '\0';
    const char* kind = getenv("ZORVANE_FAULT_CALL");
    if (kind != NULL && kind[0] != '\0') {
        targetKind = kindNamed(kind);
        if (targetKind < 0) {
            stopWith("ZORVANE_FAULT_CALL names no call this library fails", kind);
        }
        const char* where = getenv("ZORVANE_FAULT_WHERE");
        if (where != NULL && strncmp(where, "path:", 5) == 0) {
            targetIsPath = 1;
            snprintf(targetWhere, sizeof targetWhere, "%s", where + 5);
        } else if (where != NULL && strncmp(where, "object:", 7) == 0) {
            snprintf(targetWhere, sizeof targetWhere, "%s", where + 7);
        } else {
            stopWith("ZORVANE_FAULT_WHERE is neither object:NAME nor path:SUFFIX", where);
        }
        const char* nth = getenv("ZORVANE_FAULT_NTH");
        targetNth = nth != NULL ? strtoul(nth, NULL, 10) : 0;
        if (targetNth == 0) {
            stopWith("ZORVANE_FAULT_NTH is not a count from 1", nth);
        }
        const char* times = getenv("ZORVANE_FAULT_TIMES");
        if (times != NULL && times[0] != '\0') {
            targetTimes = strtoul(times, NULL, 10);
        }
        const char* errnoName = getenv("ZORVANE_FAULT_ERRNO");
        targetErrno = errnoName != NULL && errnoName[0] != '\0' ? errnoNamed(errnoName)
                                                                : defaultErrno(targetKind);
        if (targetErrno <= 0) {
            stopWith("ZORVANE_FAULT_ERRNO is no errno", errnoName);
        }
        if (!targetIsPath) {
            lockTables();
            dl_iterate_phdr(addRanges, NULL);
            unlockTables();
        }
        configured = 1;
    }
    if (logFile[0] != '\0') {
        catchCrashes();
    }
    insideLibrary--;
}

__attribute__((destructor)) static void finish(void) {
    writeCounts();
}

/* ------------------------------------------------------------------------------------------ */
/* The calls. */

static int failWith(int kind) {
    (void)kind;
    errno = targetErrno;
    return -1;
}

static int openCommon(OpenFn real, const char* path, int flags, mode_t mode, const void* caller) {
    int file = pathNamed(path);
    if (shouldFail(KindOpen, caller, file)) {
        return failWith(KindOpen);
    }
    int fd = real(path, flags, mode);
    if (fd >= 0 && file >= 0) {
        rememberFd(fd, file);
    }
    return fd;
}

static mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? va_arg(args, mode_t) : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return openCommon(realOpen, path, flags, mode, CALLER);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return openCommon(realOpen64, path, flags, mode, CALLER);
}

static int openatCommon(OpenatFn real, int dir, const char* path, int flags, mode_t mode,
                        const void* caller) {
    int file = pathNamed(path);
    if (shouldFail(KindOpen, caller, file)) {
        return failWith(KindOpen);
    }
    int fd = real(dir, path, flags, mode);
    if (fd >= 0 && file >= 0) {
        rememberFd(fd, file);
    }
    return fd;
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return openatCommon(realOpenat, dir, path, flags, mode, CALLER);
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return openatCommon(realOpenat64, dir, path, flags, mode, CALLER);
}

static FILE* fopenCommon(FopenFn real, const char* path, const char* mode, const void* caller) {
    int file = pathNamed(path);
    if (shouldFail(KindFopen, caller, file)) {
        errno = targetErrno;
        return NULL;
    }
    FILE* stream = real(path, mode);
    if (stream != NULL && file >= 0) {
        rememberFd(fileno_unlocked(stream), file);
    }
    return stream;
}

FILE* fopen(const char* path, const char* mode) {
    return fopenCommon(realFopen, path, mode, CALLER);
}

FILE* fopen64(const char* path, const char* mode) {
    return fopenCommon(realFopen64, path, mode, CALLER);
}

int close(int fd) {
    rememberFd(fd, -1);
    return realClose(fd);
}

int fclose(FILE* stream) {
    if (stream != NULL) {
        rememberFd(fileno_unlocked(stream), -1);
    }
    return realFclose(stream);
}

ssize_t read(int fd, void* buffer, size_t size) {
    if (shouldFail(KindRead, CALLER, pathOfFd(fd))) {
        return failWith(KindRead);
    }
    return realRead(fd, buffer, size);
}

size_t fread(void* buffer, size_t size, size_t count, FILE* stream) {
    if (shouldFail(KindFread, CALLER, pathOfFd(fileno_unlocked(stream)))) {
        errno = targetErrno;
        stream->_flags |= 0x20; /* _IO_ERR_SEEN: ferror() tells of it, as after a real error */
        return 0;
    }
    return realFread(buffer, size, count, stream);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    if (shouldFail(KindPread, CALLER, pathOfFd(fd))) {
        return failWith(KindPread);
    }
    return realPread(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
    if (shouldFail(KindPread, CALLER, pathOfFd(fd))) {
        return failWith(KindPread);
    }
    return realPread64(fd, buffer, size, offset);
}

ssize_t write(int fd, const void* buffer, size_t size) {
    if (shouldFail(KindWrite, CALLER, pathOfFd(fd))) {
        return failWith(KindWrite);
    }
    return realWrite(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    if (shouldFail(KindPwrite, CALLER, pathOfFd(fd))) {
        return failWith(KindPwrite);
    }
    return realPwrite(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off_t offset) {
    if (shouldFail(KindPwrite, CALLER, pathOfFd(fd))) {
        return failWith(KindPwrite);
    }
    return realPwrite64(fd, buffer, size, offset);
}

int fsync(int fd) {
    if (shouldFail(KindFsync, CALLER, pathOfFd(fd))) {
        return failWith(KindFsync);
    }
    return realFsync(fd);
}

int fdatasync(int fd) {
    if (shouldFail(KindFdatasync, CALLER, pathOfFd(fd))) {
        return failWith(KindFdatasync);
    }
    return realFdatasync(fd);
}

int ftruncate(int fd, off_t length) {
    if (shouldFail(KindFtruncate, CALLER, pathOfFd(fd))) {
        return failWith(KindFtruncate);
    }
    return realFtruncate(fd, length);
}

int ftruncate64(int fd, off_t length) {
    if (shouldFail(KindFtruncate, CALLER, pathOfFd(fd))) {
        return failWith(KindFtruncate);
    }
    return realFtruncate64(fd, length);
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    if (shouldFail(KindMmap, CALLER, (flags & MAP_ANONYMOUS) ? -1 : pathOfFd(fd))) {
        errno = targetErrno;
        return MAP_FAILED;
    }
    return realMmap(address, length, protection, flags, fd, offset);
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    if (shouldFail(KindMmap, CALLER, (flags & MAP_ANONYMOUS) ? -1 : pathOfFd(fd))) {
        errno = targetErrno;
        return MAP_FAILED;
    }
    return realMmap64(address, length, protection, flags, fd, offset);
}

void* malloc(size_t size) {
    if (failNextMalloc) {
        failNextMalloc = 0;
        errno = ENOMEM;
        return NULL;
    }
    if ((configured || counting) && shouldFail(KindMalloc, CALLER, -1)) {
        errno = targetErrno;
        return NULL;
    }
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    if (failNextMalloc) {
        failNextMalloc = 0;
        errno = ENOMEM;
        return NULL;
    }
    if ((configured || counting) && shouldFail(KindCalloc, CALLER, -1)) {
        errno = targetErrno;
        return NULL;
    }
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
    /* realloc(p, 0) frees; only a call that asks for memory can fail. */
    if (size > 0 && failNextMalloc) {
        failNextMalloc = 0;
        errno = ENOMEM;
        return NULL;
    }
    if (size > 0 && (configured || counting) && shouldFail(KindRealloc, CALLER, -1)) {
        errno = targetErrno;
        return NULL;
    }
    return __libc_realloc(block, size);
}

/* operator new: a failure is the C++ library's own, which throws std::bad_alloc when the
   malloc under it returns null and no new-handler is set. The nothrow forms return null. */
static void* newCommon(NewFn real, size_t size, const void* caller) {
    if ((configured || counting) && shouldFail(KindNew, caller, -1)) {
        failNextMalloc = 1;
    }
    return real(size);
}

void* _Znwm(size_t size) {
    return newCommon(realNew, size, CALLER);
}

void* _Znam(size_t size) {
    return newCommon(realNewArray, size, CALLER);
}

void* _ZnwmRKSt9nothrow_t(size_t size, const void* nothrow) {
    (void)nothrow;
    if ((configured || counting) && shouldFail(KindNew, CALLER, -1)) {
        return NULL;
    }
    return __libc_malloc(size > 0 ? size : 1);
}

void* _ZnamRKSt9nothrow_t(size_t size, const void* nothrow) {
    (void)nothrow;
    if ((configured || counting) && shouldFail(KindNew, CALLER, -1)) {
        return NULL;
    }
    return __libc_malloc(size > 0 ? size : 1);
}

/* SDL's allocator: SDL_mixer and the game allocate through it, so its calls are counted for
   the object that made them, as their malloc, calloc and realloc. SDL's own allocations reach
   the C library from inside SDL and count for SDL. A failure is the C library's under it, as
   for operator new: whatever SDL does with a failed allocation (a program may hand SDL
   allocation functions of its own) runs as it would. */
void* SDL_malloc(size_t size) {
    if ((configured || counting) && shouldFail(KindMalloc, CALLER, -1)) {
        failNextMalloc = 1;
    }
    forwarding++;
    void* block = realSdlMalloc(size);
    forwarding--;
    failNextMalloc = 0;
    return block;
}

void* SDL_calloc(size_t count, size_t size) {
    if ((configured || counting) && shouldFail(KindCalloc, CALLER, -1)) {
        failNextMalloc = 1;
    }
    forwarding++;
    void* block = realSdlCalloc(count, size);
    forwarding--;
    failNextMalloc = 0;
    return block;
}

void* SDL_realloc(void* block, size_t size) {
    if (size > 0 && (configured || counting) && shouldFail(KindRealloc, CALLER, -1)) {
        failNextMalloc = 1;
    }
    forwarding++;
    void* moved = realSdlRealloc(block, size);
    forwarding--;
    failNextMalloc = 0;
    return moved;
}
