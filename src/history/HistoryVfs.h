#pragma once
#include "files/Files.h"

#include <string>

// The file layer the history's connections use: SQLite's own (whatever layer is its default
// when a connection opens) with three things added.
//
// - It counts every read that fails, with the system's reason. SQLite's own check reports a
//   page it could not read as a finding ("failed to get page 23", with no error code), and a
//   failed read must never be taken for damage: the count tells the two apart.
// - It never opens anything but a regular file: a FIFO, a device, a socket or a folder in the
//   place of the history or of its journal is refused, never opened (an open for reading would
//   wait for ever on a FIFO).
// - It shows SQLite a write-ahead log beside the history only when the history's own header
//   says it uses one. The game keeps its history with a rollback journal; only an older build
//   of the game left a log, in a file whose header says so. SQLite reads any log it finds
//   beside a file, and cannot tell one of another file, or an older one of the same file, from
//   the file's own: hidden, such a log costs no row.

namespace history {

// The layer's name for sqlite3_open_v2, registered on first use over the current default.
const char* historyVfsName();

// Reads that failed since the process started (a read short of the file's end counts; one past
// it, as SQLite makes when it looks for more, does not).
unsigned failedReads();

// The system's reason for the last failed read, as strerror gives it.
std::string lastReadFailure();

// Why the layer last refused to open a file, or empty; cleared by reading it.
std::string takeRefusal();

// Whether the file at `path` says in its header that it keeps a write-ahead log.
bool headerSaysLog(const std::string& path);
// The same of a file's first bytes, as lookAtFile(path, 20) read them.
bool headerSaysLog(const FileLook& header);

} // namespace history
