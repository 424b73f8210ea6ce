#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Small helpers for the files the game keeps: the game history and exported replays.
// Nothing here prints or throws; a helper that fails says why in one line without a newline,
// naming the file.

// The folder that holds `path`: everything before its last slash, or "." when it has none.
std::string folderOf(const std::string& path);

// Whether anything, of any kind, stands at `path`.
bool fileExists(const std::string& path);

// Whether `path` is a file with at least one byte in it.
bool fileHoldsBytes(const std::string& path);

// What stands at `path`, looked at without ever waiting: a FIFO, a device or a socket is never
// opened, so nothing blocks on one.
struct FileLook {
    bool exists = false;        // something stands there (or cannot be reached: see problem)
    std::string problem;        // empty, or why it is no regular file to use, naming the path
    std::vector<uint8_t> start; // its first bytes, as many as were asked and it holds
};

// Looks at `path`: missing (not exists, no problem), a regular file (with up to `startBytes` of
// its first bytes), or one line saying why it is not one: "F is a FIFO, not a regular file",
// "cannot open F: Too many levels of symbolic links", "cannot read F: Input/output error".
FileLook lookAtFile(const std::string& path, size_t startBytes);

// A whole file's bytes, or why they could not be read.
struct WholeFile {
    enum class Fault { None, CannotOpen, CannotRead, TooLarge };
    Fault fault = Fault::None;
    int error = 0;              // the system's errno, for CannotOpen and CannotRead
    std::vector<uint8_t> bytes; // the file's bytes when there is no fault, else empty
};

// Reads the whole file at `path`, in pieces, so that its size is whatever the bytes turn out to
// be: a device or a pipe that never ends is refused as TooLarge once it passes `largest` bytes.
// A regular file's bytes are held once (its size is asked first), and one larger than `largest`
// is refused before it is read. The callers say what failed in their own words.
WholeFile readFileWhole(const std::string& path, uint64_t largest);

// Makes every missing folder on the way to `folder`. Returns an empty string, or one line:
// "cannot make the folder F: why".
std::string makeFolders(const std::string& folder);

// Writes the bytes to `path` whole or not at all: a temporary file in the same folder, flushed
// to the disk, then renamed over `path`. Only a regular file is replaced: a symbolic link (never
// written through), a directory, a FIFO, a socket or a device at `path` is left as it is and
// nothing is made beside it. Returns an empty string or one line saying what failed.
std::string writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);

// Where a file was set aside, or why it could not be.
struct SetAside {
    std::string movedTo; // PATH.damaged-20261216T053056Z, when it was moved; else empty
    std::string stuck;   // the file that could not be moved, when none was
    std::string why;     // the system's reason for that
};

// Moves `path` aside under a name that tells when: PATH.damaged-20261216T053056Z, with a number
// added when that name is taken. The companions (suffixes such as "-wal") that stand beside it
// go first, under the same new name with their suffix, so that what is set aside is whole and
// nothing of it is left beside a new file. When one of them cannot be moved, everything is put
// back as it was and nothing is set aside.
SetAside setAside(const std::string& path, const std::vector<std::string>& companions);
