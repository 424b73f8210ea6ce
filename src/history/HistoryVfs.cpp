#include "history/HistoryVfs.h"

#include "files/Files.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>

namespace history {

namespace {

sqlite3_vfs* base = nullptr; // the layer under ours
sqlite3_vfs layer;
std::atomic<unsigned> reads{0};
std::atomic<int> openFiles{0};
std::string readFailure;
std::string refusal;

// Our file: the base layer's file follows it in the same block.
struct File {
    sqlite3_file head;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real();
}

// Called from inside SQLite: nothing may throw from here, so a reason that finds no memory
// is left unsaid.
void noteFailedRead(const std::string& why) {
    ++reads;
    try {
        readFailure = why;
    } catch (const std::bad_alloc&) {
        readFailure.clear();
    }
}

int fileClose(sqlite3_file* f) {
    --openFiles;
    return real(f)->pMethods->xClose(real(f));
}
int fileRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    const int rc = real(f)->pMethods->xRead(real(f), buf, amount, offset);
    const int error = errno;
    if (rc == SQLITE_IOERR_SHORT_READ) {
        // Past the end is how SQLite looks for more (a journal's next header, say); short of
        // the end, the disk gave less than the file holds.
        sqlite3_int64 size = 0;
        if (real(f)->pMethods->xFileSize(real(f), &size) == SQLITE_OK && offset + amount > size) {
            return rc;
        }
        noteFailedRead("a read came back short");
    } else if (rc != SQLITE_OK) {
        noteFailedRead(std::strerror(error));
    }
    return rc;
}
int fileWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xWrite(real(f), buf, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// Version 2: the log's shared index for an older file, no memory-mapped reads (every read of
// the history goes through xRead, where a failure is seen).
const sqlite3_io_methods methods = {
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

int openFile(sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->head.pMethods = nullptr;
    if (name != nullptr) {
        const FileLook look = lookAtFile(name, 0);
        if (look.exists && !look.problem.empty()) {
            refusal = look.problem;
            return SQLITE_CANTOPEN;
        }
    }
    // A journal is made here first, so that a failure names its own cause: SQLite tries again
    // read-only when it cannot make one, and reports the second try's reason ("No such file or
    // directory" for a journal that could not be made for want of descriptors).
    // One made here and then refused is taken away again: nothing is left beside the history.
    bool made = false;
    if (name != nullptr && (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 &&
        (flags & SQLITE_OPEN_CREATE) != 0) {
        const int fd = open(name, O_RDWR | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            refusal = std::string("cannot make ") + name + ": " + std::strerror(errno);
            return SQLITE_CANTOPEN;
        }
        made = fd >= 0;
        if (made) {
            close(fd);
        }
    }
    int opened = 0;
    const int rc = base->xOpen(base, name, file->real(), flags, &opened);
    const int why = errno;
    // A journal that would not open for writing is opened read-only by SQLite's second try,
    // and its first write then fails with EBADF: refused here with the first try's reason.
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 &&
        (flags & SQLITE_OPEN_READWRITE) != 0 && (opened & SQLITE_OPEN_READONLY) != 0) {
        file->real()->pMethods->xClose(file->real());
        refusal = std::string("cannot open ") + name + " for writing: " + std::strerror(why);
        if (made) {
            unlink(name);
        }
        return SQLITE_CANTOPEN;
    }
    if (rc != SQLITE_OK && made) {
        unlink(name);
    }
    if (outFlags != nullptr) {
        *outFlags = opened;
    }
    if (file->real()->pMethods != nullptr) {
        file->head.pMethods = &methods;
        ++openFiles;
    }
    return rc;
}

// A database header (its first 20 bytes) whose read and write versions are 2: a file that keeps
// a write-ahead log.
bool saysLog(const FileLook& look) {
    return look.problem.empty() && look.start.size() == 20 &&
           std::memcmp(look.start.data(), "SQLite format 3", 16) == 0 && look.start[18] == 2 &&
           look.start[19] == 2;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int lookForFile(const char* name, int flags, int* out) {
    const std::string path = name;
    if (flags == SQLITE_ACCESS_EXISTS && endsWith(path, "-wal")) {
        const std::string main = path.substr(0, path.size() - 4);
        const FileLook look = lookAtFile(main, 20);
        if (look.problem.rfind("cannot read ", 0) == 0) {
            noteFailedRead(look.problem.substr(look.problem.rfind(": ") + 2));
            return SQLITE_IOERR_ACCESS;
        }
        if (!saysLog(look)) {
            *out = 0;
            return SQLITE_OK;
        }
    }
    return base->xAccess(base, name, flags, out);
}

// SQLite calls these from C: memory that runs short in our part of them is SQLite's
// out-of-memory, never an exception through SQLite's frames, which would leave its connection
// half made.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    try {
        return openFile(name, f, flags, outFlags);
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    try {
        return lookForFile(name, flags, out);
    } catch (const std::bad_alloc&) {
        return SQLITE_IOERR_NOMEM;
    }
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return base->xDelete(base, name, syncDir);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}

} // namespace

const char* historyVfsName() {
    sqlite3_vfs* current = sqlite3_vfs_find(nullptr);
    // A new default (a test's faulty layer) is taken up while no file of ours is open.
    if (current != base && current != &layer && openFiles == 0) {
        base = current;
        layer = *base;
        layer.zName = "zorvane-history";
        layer.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        layer.pNext = nullptr;
        layer.xOpen = vfsOpen;
        layer.xAccess = vfsAccess;
        layer.xDelete = vfsDelete;
        layer.xFullPathname = vfsFullPathname;
        sqlite3_vfs_register(&layer, 0);
    }
    return layer.zName;
}

unsigned failedReads() {
    return reads;
}

std::string lastReadFailure() {
    return readFailure;
}

std::string takeRefusal() {
    std::string why;
    why.swap(refusal);
    return why;
}

bool headerSaysLog(const std::string& path) {
    return saysLog(lookAtFile(path, 20));
}

bool headerSaysLog(const FileLook& header) {
    return saysLog(header);
}

} // namespace history
