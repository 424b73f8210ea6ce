/*
 * Puts a copy of SQLite's default VFS in front of the real one, with its open, delete and sleep
 * calls replaced. Each file it opens carries a method table that counts or fails some calls and
 * hands the others to the real file stored behind it. The counters are plain globals shared by all
 * connections in the process. A connection keeps the VFS it was opened with, so a fault must be
 * set before the database is opened.
 */
#include "support/FaultyVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstddef>

namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs killingVfs;
bool installed = false;
int operationsLeft = 0; // 0: no kill
int failingRead = 0;    // 0: no failed read
int reads = 0;
int sleeps = 0;

// One more operation that changes the disk; the n-th is never carried out.
void countOperation() {
    // With 2 left, the first call leaves 1 and the second reaches 0 and kills the process before
    // its caller gets to the real operation. A count already at 0 stays there, so nothing is
    // killed.
    if (operationsLeft > 0 && --operationsLeft == 0) {
        raise(SIGKILL);
    }
}

// Our file: the real layer's file follows it in the same block.
struct KillingFile {
    // Must stay the first member: SQLite knows the file by a pointer to this base, and of() casts
    // that pointer back.
    sqlite3_file base;
    // One whole KillingFile further on is the room that szOsFile reserves for the real layer's
    // file.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

KillingFile* of(sqlite3_file* f) {
    return reinterpret_cast<KillingFile*>(f);
}

int fileClose(sqlite3_file* f) {
    return of(f)->real()->pMethods->xClose(of(f)->real());
}
int fileRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    // The first read is number 1, so a failingRead of 0 matches none. A failed read is counted
    // too.
    if (++reads == failingRead) {
        // SQLite picks up errno as the system error behind an I/O failure.
        errno = EIO;
        return SQLITE_IOERR_READ;
    }
    return of(f)->real()->pMethods->xRead(of(f)->real(), buf, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    countOperation();
    return of(f)->real()->pMethods->xWrite(of(f)->real(), buf, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    countOperation();
    return of(f)->real()->pMethods->xTruncate(of(f)->real(), size);
}
int fileSync(sqlite3_file* f, int flags) {
    countOperation();
    return of(f)->real()->pMethods->xSync(of(f)->real(), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return of(f)->real()->pMethods->xFileSize(of(f)->real(), size);
}
int fileLock(sqlite3_file* f, int level) {
    return of(f)->real()->pMethods->xLock(of(f)->real(), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return of(f)->real()->pMethods->xUnlock(of(f)->real(), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return of(f)->real()->pMethods->xSectorSize(of(f)->real());
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
}

// The write-ahead log's index lives in shared memory, which changes no file; its calls pass
// straight through.
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return of(f)->real()->pMethods->xShmMap(of(f)->real(), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return of(f)->real()->pMethods->xShmLock(of(f)->real(), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    of(f)->real()->pMethods->xShmBarrier(of(f)->real());
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), deleteFlag);
}

// Version 2 of the file methods: shared memory, but no memory-mapped reads.
const sqlite3_io_methods killingMethods = {
    2,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    nullptr,
    nullptr,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    KillingFile* file = of(f);
    // SQLite closes a file only when its methods are set, even after a failed open, so they start
    // out null.
    file->base.pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, file->real(), flags, outFlags);
    // Follows the real layer: if it left something to close, SQLite must call fileClose, whatever
    // rc says.
    if (file->real()->pMethods != nullptr) {
        file->base.pMethods = &killingMethods;
    }
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    countOperation();
    return realVfs->xDelete(realVfs, name, syncDir);
}

int vfsSleep(sqlite3_vfs*, int microseconds) {
    ++sleeps;
    return realVfs->xSleep(realVfs, microseconds);
}

void install() {
    // A second pass would find killingVfs itself as the default and make it forward to itself
    // without end.
    if (installed) {
        return;
    }
    realVfs = sqlite3_vfs_find(nullptr);
    // The copy keeps the real layer's other calls and its private data, so only the calls replaced
    // below differ.
    killingVfs = *realVfs;
    killingVfs.zName = "killing";
    // SQLite allocates this many bytes per open file: our part first, then the real layer's.
    killingVfs.szOsFile = static_cast<int>(sizeof(KillingFile)) + realVfs->szOsFile;
    killingVfs.xOpen = vfsOpen;
    killingVfs.xDelete = vfsDelete;
    killingVfs.xSleep = vfsSleep;
    killingVfs.pNext = nullptr;
    // The 1 makes it the default, which databases opened without a VFS name then use.
    sqlite3_vfs_register(&killingVfs, 1);
    installed = true;
}

} // namespace

void killAtFileOperation(int n) {
    install();
    // An n of 0 calls off a kill set before.
    operationsLeft = n;
}

void failReadNumber(int n) {
    install();
    failingRead = n;
    // Numbers count from this call, not from the first read of the process.
    reads = 0;
}

int readsSeen() {
    return reads;
}

int takeSleepCount() {
    // Sleeps before the first installation go uncounted, so call this once before the wait to be
    // measured.
    install();
    const int n = sleeps;
    sleeps = 0;
    return n;
}

void useRealFileLayer() {
    if (installed) {
        sqlite3_vfs_unregister(&killingVfs);
        sqlite3_vfs_register(realVfs, 1);
        installed = false;
    }
    operationsLeft = 0;
    failingRead = 0;
}
