#pragma once
#include <string>

// The game history's file: where it lives, opening it for writing or reading (falling back to
// reading a file we may not write), its layout and the move from an older layout, its own
// check, and setting a damaged file aside. The rows and their queries are HistoryRows.cpp's.
//
// Only real damage sets a file aside, and only a game that writes does it: SQLite finding the
// bytes it read corrupt or no database, its own check naming a fault in pages it read, or a
// file that holds something else. A failed or short read or write anywhere (an I/O error, a
// full disk, a lock, no permission, no memory) is reported and leaves the file as it is.
// Readers open the file read-only and change nothing beside it. Nothing but a regular file is
// opened (history/HistoryVfs.h).

struct sqlite3;
struct sqlite3_stmt;

// Where the history lives: $XDG_DATA_HOME/zorvane/scores.db, or
// ~/.local/share/zorvane/scores.db when XDG_DATA_HOME is unset, empty or not an absolute path
// (a relative one is ignored, as the XDG Base Directory rules ask). Empty when neither gives a
// place (no absolute HOME either). The arguments are the two variables' values, or null.
std::string historyPath(const char* xdgDataHome, const char* home);
// The same from the process environment.
std::string historyPathFromEnvironment();

// Why the two variables give no place for the history, in one line: "no place for the game
// history: neither XDG_DATA_HOME nor HOME is set", or naming a HOME that is not an absolute
// path. Empty when they give one.
std::string noPlaceForHistory(const char* xdgDataHome, const char* home);
// The same from the process environment: what a call on a history at an empty path says.
std::string noPlaceForHistoryFromEnvironment();

// How long a call waits, by default, for another program that is writing the history.
constexpr int defaultLockWaitMs = 5000;

// The rest is for the history's own code (HistoryRows.cpp).
namespace history {

// What went wrong, and whether it means the file itself is not a usable history.
struct Failure {
    bool damaged = false;
    std::string message;
};

// SQLite's message for `rc` after `doing`, with the system's own reason when a call to the
// system failed: "cannot open F: unable to open database file (Permission denied)".
Failure failure(sqlite3* db, int rc, const std::string& doing);

bool isDamage(int rc);
int primaryCode(int rc);
int exec(sqlite3* db, const char* sql);

// A connection that closes itself.
struct Database {
    sqlite3* db = nullptr;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }
    void close();
};

// A prepared statement that finalizes itself.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();
};

// What a file holds: nothing yet, our table, our table from before replays were kept, or
// something else (which counts as damage).
enum class Layout { Empty, Ours, OursBeforeReplays, Foreign };

// Opens the history for writing, making a missing file, waiting up to `lockWaitMs` on another
// program's lock. Writes go through a rollback journal, safe from a kill at any moment and
// gone at each commit: nothing is left beside the file once it is closed.
bool openForWriting(Database& database, const std::string& path, int lockWaitMs, Failure& f);

// After a commit: a file an older build kept with a write-ahead log is moved to the rollback
// journal, its log folded in (HistoryFile.cpp says why).
void useRollbackJournal(sqlite3* db, const std::string& path);

// Opens the history read-only and starts a read transaction in which its layout was read. It
// never writes, truncates, rolls back or moves anything: a write that was cut short is left for
// the next game to roll back, and said.
bool openForReading(Database& database, const std::string& path, int lockWaitMs, Layout& layout,
                    Failure& f);

// Inside an open transaction: is this an empty file or our table? A file that holds anything
// else counts as damaged.
bool readLayout(sqlite3* db, const std::string& path, Layout& layout, Failure& f);

// Inside an open transaction: SQLite's own check of the file's structure.
bool structureIsSound(sqlite3* db, Failure& f);

// Inside an open write transaction: our table made in an empty file, or a table from before
// replays given its replay column. Then the layout is Ours.
bool makeCurrent(sqlite3* db, Layout& layout, Failure& f);

// Why a history that SQLite opened read-only cannot be written: SQLite falls back to reading
// when the file does not open for writing, whatever the reason, and then only says "readonly".
std::string whyNotWritable(const std::string& path);

// Sets the damaged history at `path` aside with its log, log index and journal. Returns the
// line that says so: "<what was wrong>; set aside as F", or why it could not be set aside; and
// whether it was.
bool setAsideDamaged(const std::string& path, const Failure& damage, std::string& line);

} // namespace history
