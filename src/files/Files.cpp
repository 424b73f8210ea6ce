/*
 * Reads, inspects, writes and moves aside files through C and POSIX calls, and reports failures as
 * values: a fault code, a problem line, or a returned string that is empty on success. New
 * contents go to a temporary file beside the target, which is flushed and then renamed over it, so
 * that a reader finds either the old file or the new one. The error is taken from errno before any
 * clean-up call that could change it.
 */
#include "files/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// "saves/a.dat" gives "saves"; a bare "a.dat" gives ".", so the result can still be opened as a
// folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// stat follows symbolic links, so a link whose target is gone counts as missing, as does a path
// that may not be searched.
bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool fileHoldsBytes(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

WholeFile readFileWhole(const std::string& path, uint64_t largest) {
    WholeFile whole;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        whole.fault = WholeFile::Fault::CannotOpen;
        whole.error = errno;
        return whole;
    }
    struct stat st;
    // A size known beforehand lets a file that is too large be refused unread, and spares the
    // vector from growing block by block.
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        if (static_cast<uint64_t>(st.st_size) > largest) {
            std::fclose(file);
            whole.fault = WholeFile::Fault::TooLarge;
            return whole;
        }
        whole.bytes.reserve(static_cast<size_t>(st.st_size) + 1);
    }
    uint8_t block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        // Counted again while reading, because the file may have grown since fstat or have no size
        // to tell. With a largest of 100000, a block of 65536 passes and 40000 more, 105536 in
        // all, is refused; exactly 100000 is accepted.
        if (whole.bytes.size() + got > largest) {
            std::fclose(file);
            whole.bytes = std::vector<uint8_t>();
            whole.fault = WholeFile::Fault::TooLarge;
            return whole;
        }
        whole.bytes.insert(whole.bytes.end(), block, block + got);
    }
    const bool failed = std::ferror(file) != 0;
    // Kept before fclose, which may change errno.
    const int error = errno;
    std::fclose(file);
    if (failed) {
        whole.bytes = std::vector<uint8_t>();
        whole.fault = WholeFile::Fault::CannotRead;
        whole.error = error;
    }
    return whole;
}

namespace {

// A kind of file other than a regular one, as a player would name it.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a file";
}

} // namespace

FileLook lookAtFile(const std::string& path, size_t startBytes) {
    FileLook look;
    // stat never opens what it looks at: a FIFO with no writer would block an open for reading.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        // Only ENOENT means that nothing is there. Another failure, such as a folder that may not
        // be searched, is told as an existing file with a problem, so that the caller can tell it
        // from a missing one.
        if (errno != ENOENT) {
            look.exists = true;
            look.problem = "cannot open " + path + ": " + std::strerror(errno);
        }
        return look;
    }
    look.exists = true;
    if (!S_ISREG(st.st_mode)) {
        look.problem = path + " is " + kindOf(st.st_mode) + ", not a regular file";
        return look;
    }
    if (startBytes == 0) {
        return look;
    }
    // Not blocking, and checked again on the descriptor: something swapped in since the stat is
    // refused the same way.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        look.problem = "cannot open " + path + ": " + std::strerror(errno);
        return look;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        look.problem = path + " is " + kindOf(st.st_mode) + ", not a regular file";
        close(fd);
        return look;
    }
    look.start.resize(startBytes);
    size_t got = 0;
    // pread may return fewer bytes than asked, so the loop goes on from got until the buffer is
    // full, the file ends or a read fails. EINTR only repeats the read.
    while (got < startBytes) {
        const ssize_t n =
            pread(fd, look.start.data() + got, startBytes - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            look.problem = "cannot read " + path + ": " + std::strerror(errno);
            break;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    // A file of 10 bytes asked for 16 leaves start with 10: its size tells how much was really
    // read.
    look.start.resize(got);
    close(fd);
    return look;
}

std::string makeFolders(const std::string& folder) {
    size_t from = 0;
    while (from <= folder.size()) {
        size_t slash = folder.find('/', from);
        if (slash == std::string::npos) {
            slash = folder.size();
        }
        // For "a/b/c" the turns make "a", "a/b" and "a/b/c". The leading slash of an absolute path
        // gives an empty part, which is skipped.
        const std::string partial = folder.substr(0, slash);
        from = slash + 1;
        if (partial.empty()) {
            continue;
        }
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            return "cannot make the folder " + partial + ": " + std::strerror(errno);
        }
    }
    // mkdir also gives EEXIST where a regular file bears the name, so this look is what proves the
    // path a folder.
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return "cannot make the folder " + folder + ": " + std::strerror(ENOTDIR);
    }
    return "";
}

namespace {

// What stands at `path` when it is not a regular file, in words: "a symbolic link", "a
// directory", ... Empty for a regular file or nothing at all; `problem` holds the line when
// what stands there cannot be told.
std::string notARegularFile(const std::string& path, std::string& problem) {
    struct stat st;
    // lstat shows a link itself where stat would show its target; the rename in writeFileWhole
    // would replace the link, not the file it points to.
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            problem = path + ": cannot look at it: " + std::strerror(errno);
        }
        return "";
    }
    if (S_ISREG(st.st_mode)) {
        return "";
    }
    if (S_ISLNK(st.st_mode)) {
        return "a symbolic link";
    }
    if (S_ISDIR(st.st_mode)) {
        return "a directory";
    }
    if (S_ISFIFO(st.st_mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(st.st_mode)) {
        return "a socket";
    }
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        return "a device";
    }
    return "not a regular file";
}

// Empty when a new file may take the place of `path`: nothing is there, or a regular file.
// Otherwise one line that says what is there, which is left as it is.
std::string replaceableProblem(const std::string& path) {
    std::string problem;
    const std::string what = notARegularFile(path, problem);
    if (!what.empty()) {
        return path + ": is " + what +
               ", not a regular file; it is left as it is and nothing "
               "is written";
    }
    return problem;
}

} // namespace

std::string writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string folder = folderOf(path);
    // Checked before anything is made beside it, so that nothing is ever made in /dev.
    if (const std::string problem = replaceableProblem(path); !problem.empty()) {
        return problem;
    }
    // Beside the target, so that both are on one file system, which rename needs. mkstemp writes
    // the name it chose over the X's in place.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return path + ": cannot create a temporary file in " + folder + ": " + std::strerror(errno);
    }
    const auto fail = [&](const char* step) {
        // The line is made first, because close and unlink may change errno.
        const std::string line = path + ": " + step + ": " + std::strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        return line;
    };
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
    // mkstemp makes the file for its owner alone (0600).
    if (fchmod(fd, 0644) != 0) {
        return fail("cannot set permissions");
    }
    // The contents must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (fsync(fd) != 0) {
        return fail("cannot flush to disk");
    }
    // Not through fail, which would close the descriptor a second time.
    if (close(fd) != 0) {
        const std::string line = path + ": cannot close: " + std::strerror(errno);
        unlink(temporary.c_str());
        return line;
    }
    // Once more at the last moment: what took the file's place while it was written stays too.
    if (const std::string problem = replaceableProblem(path); !problem.empty()) {
        unlink(temporary.c_str());
        return problem;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string line = path + ": cannot rename into place: " + std::strerror(errno);
        unlink(temporary.c_str());
        return line;
    }
    // The rename itself is kept once the folder is flushed.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place, so a failure here is not reported.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return "";
}

SetAside setAside(const std::string& path, const std::vector<std::string>& companions) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string target = path + ".damaged-" + stamp;
    // The stamp counts whole seconds, so a second file set aside within the same one gets "-2",
    // the next "-3".
    for (int n = 2; fileExists(target); ++n) {
        target = path + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    SetAside result;
    std::vector<std::string> moved;
    // Gives the companions moved so far their old names back. The error is handed in as a value,
    // because these renames may change errno.
    const auto putBack = [&](const std::string& from, int error) {
        for (const std::string& companion : moved) {
            std::rename((target + companion).c_str(), (path + companion).c_str());
        }
        result.stuck = from;
        result.why = std::strerror(error);
        return result;
    };
    // Companions are suffixes: for "x" with "-log", "x-log" is renamed to the target's name plus
    // "-log". They go first and the main file last, so when a move fails the main file is still in
    // its place.
    for (const std::string& companion : companions) {
        const std::string from = path + companion;
        if (!fileExists(from)) {
            continue;
        }
        if (std::rename(from.c_str(), (target + companion).c_str()) != 0) {
            return putBack(from, errno);
        }
        moved.push_back(companion);
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        return putBack(path, errno);
    }
    result.movedTo = target;
    return result;
}
