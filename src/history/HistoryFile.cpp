#include "history/HistoryFile.h"

#include "files/Files.h"
#include "history/HistoryVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::string historyPath(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::string(xdgDataHome) + "/zorvane/scores.db";
    }
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share/zorvane/scores.db";
    }
    return std::string();
}

std::string historyPathFromEnvironment() {
    return historyPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string noPlaceForHistory(const char* xdgDataHome, const char* home) {
    if (!historyPath(xdgDataHome, home).empty()) {
        return "";
    }
    const bool xdgSet = xdgDataHome != nullptr && xdgDataHome[0] != '\0';
    const bool homeSet = home != nullptr && home[0] != '\0';
    std::string line = "no place for the game history: ";
    if (!homeSet) {
        return line + (xdgSet ? "XDG_DATA_HOME (" + std::string(xdgDataHome) +
                                    ") is not an absolute path and HOME is not set"
                              : std::string("neither XDG_DATA_HOME nor HOME is set"));
    }
    line += "HOME (" + std::string(home) + ") is not an absolute path";
    if (xdgSet) {
        line += ", nor is XDG_DATA_HOME (" + std::string(xdgDataHome) + ")";
    }
    return line;
}

std::string noPlaceForHistoryFromEnvironment() {
    return noPlaceForHistory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

namespace history {

namespace {

// The one table the file holds. The file is marked as ours with an application id ("ZRVN"), so
// a database of some other program is never taken for a history.
// Version 2 added each game's replay; a version 1 file is moved to version 2 by the first game
// that writes to it, in the same transaction, keeping every row (they have no replay). The
// column is added with ALTER TABLE, which leaves the table's text exactly as createTable has it.
constexpr const char* createTable = "CREATE TABLE games (id INTEGER PRIMARY KEY, score INTEGER "
                                    "NOT NULL, ended_at INTEGER NOT NULL, seconds REAL NOT NULL, "
                                    "ink REAL NOT NULL, replay BLOB)";
constexpr const char* createTableBeforeReplays =
    "CREATE TABLE games (id INTEGER PRIMARY KEY, score INTEGER "
    "NOT NULL, ended_at INTEGER NOT NULL, seconds REAL NOT NULL, "
    "ink REAL NOT NULL)";
constexpr const char* addReplays = "ALTER TABLE games ADD COLUMN replay BLOB";
constexpr int applicationId = 0x5a52564e;
constexpr int schemaVersion = 2;
constexpr int schemaVersionBeforeReplays = 1;

enum class OpenFor { Writing, Reading, ReadingUnchangeable };

// The reads that had failed when the connection now open was opened: any read failed since
// then makes what SQLite says of the file a failed read, never damage.
unsigned failedReadsAtOpen = 0;

// The file as a URI that tells SQLite it cannot change while we read: no lock, no log, no
// index file is needed, so a folder we may not write can still be read.
std::string unchangeableUri(const std::string& path) {
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

// Opens the file through the history's file layer, waiting up to `lockWaitMs` on another
// program's lock. Writing makes a missing file; reading never writes, not even a lock file.
bool openDatabase(Database& database, const std::string& path, OpenFor purpose, int lockWaitMs,
                  Failure& f) {
    // Nothing but a regular file is handed to SQLite: it would wait for ever opening a FIFO.
    const FileLook look = lookAtFile(path, 0);
    if (!look.problem.empty()) {
        f = Failure();
        f.message = look.problem;
        return false;
    }
    failedReadsAtOpen = failedReads();
    takeRefusal();
    int rc = SQLITE_OK;
    if (purpose == OpenFor::ReadingUnchangeable) {
        rc = sqlite3_open_v2(unchangeableUri(path).c_str(), &database.db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, historyVfsName());
    } else {
        const int flags = purpose == OpenFor::Writing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                      : SQLITE_OPEN_READONLY;
        rc = sqlite3_open_v2(path.c_str(), &database.db, flags, historyVfsName());
    }
    if (rc != SQLITE_OK) {
        f = failure(database.db, rc, "cannot open " + path);
        database.close();
        return false;
    }
    sqlite3_busy_timeout(database.db, lockWaitMs);
    sqlite3_extended_result_codes(database.db, 1);
    return true;
}

int pragmaInt(sqlite3* db, const char* sql, int& value) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) {
        return rc;
    }
    value = sqlite3_column_int(s.stmt, 0);
    return SQLITE_OK;
}

// The code in SQLite's check's report of a page it could not read ("Page 2: unable to get the
// page. error code=266"), or 0 when the report names none.
int unreadablePageCode(const char* verdict) {
    const char* mark = std::strstr(verdict, "error code=");
    return mark != nullptr ? std::atoi(mark + std::strlen("error code=")) : 0;
}

// Inside an open write transaction: makes our table in an empty file.
bool createSchema(sqlite3* db, Failure& f) {
    char pragmas[96];
    std::snprintf(pragmas, sizeof pragmas, "PRAGMA application_id = %d; PRAGMA user_version = %d",
                  applicationId, schemaVersion);
    int rc = exec(db, createTable);
    if (rc == SQLITE_OK) {
        rc = exec(db, pragmas);
    }
    if (rc != SQLITE_OK) {
        f = failure(db, rc, "cannot make the game history");
        return false;
    }
    return true;
}

// Inside an open write transaction: a version 1 table gets its replay column.
bool addReplayColumn(sqlite3* db, Failure& f) {
    char version[48];
    std::snprintf(version, sizeof version, "PRAGMA user_version = %d", schemaVersion);
    int rc = exec(db, addReplays);
    if (rc == SQLITE_OK) {
        rc = exec(db, version);
    }
    if (rc != SQLITE_OK) {
        f = failure(db, rc, "cannot make room for replays in the game history");
        return false;
    }
    return true;
}

} // namespace

int primaryCode(int rc) {
    return rc & 0xff;
}

bool isDamage(int rc) {
    return primaryCode(rc) == SQLITE_CORRUPT || primaryCode(rc) == SQLITE_NOTADB;
}

Failure failure(sqlite3* db, int rc, const std::string& doing) {
    Failure f;
    const std::string refused = takeRefusal();
    if (!refused.empty()) {
        f.message = doing + ": " + refused;
        return f;
    }
    // SQLite's verdict on bytes it did not get is no verdict on the file.
    if (failedReads() != failedReadsAtOpen) {
        f.message = doing + ": disk I/O error (" + lastReadFailure() + ")";
        return f;
    }
    f.damaged = isDamage(rc);
    if (rc == SQLITE_READONLY_ROLLBACK) {
        f.message = doing + ": a write to it was cut short, and only a game may roll it back";
        return f;
    }
    std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (systemError != 0 &&
        (primaryCode(rc) == SQLITE_IOERR || primaryCode(rc) == SQLITE_CANTOPEN)) {
        detail += std::string(" (") + std::strerror(systemError) + ")";
    }
    f.message = doing + ": " + detail;
    return f;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

Statement::~Statement() {
    sqlite3_finalize(stmt);
}

void Database::close() {
    if (db != nullptr) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

bool openForWriting(Database& database, const std::string& path, int lockWaitMs, Failure& f) {
    if (!openDatabase(database, path, OpenFor::Writing, lockWaitMs, f)) {
        return false;
    }
    // A log an older build left is folded in only by the move to the journal below, once a game
    // is safely in the file; never by a close, which would fold it into a file found damaged
    // before that file is set aside.
    sqlite3_db_config(database.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return true;
}

// A rollback journal, deleted at each commit: a game leaves nothing beside the history, so no
// log can be found beside it that is not its own, and a writer killed at any moment leaves a
// journal the next one rolls back. A file an older build kept with a log is moved to the
// journal once a game is safely in it, the log folded in; when another program still reads
// the file, the next game tries again (and this one's close folds the log in).
void useRollbackJournal(sqlite3* db, const std::string& path) {
    if (headerSaysLog(path)) {
        exec(db, "PRAGMA journal_mode = DELETE");
    }
}

// Reading never writes: the file is opened read-only, and a file that an older build kept with
// a write-ahead log is read as one that nothing changes unless its log holds rows (reading the
// log needs its index beside it; in a folder we may not write, a file whose log holds rows
// cannot be read).
bool openForReading(Database& database, const std::string& path, int lockWaitMs, Layout& layout,
                    Failure& f) {
    // The header says whether an older build's log is part of the file: unread, it says
    // nothing, and the file is not read without it.
    const FileLook header = lookAtFile(path, 20);
    if (!header.problem.empty()) {
        f = Failure();
        f.message = header.problem;
        return false;
    }
    const bool olderLog = headerSaysLog(header);
    const bool logHoldsRows = olderLog && fileHoldsBytes(path + "-wal");
    const OpenFor purpose =
        olderLog && !logHoldsRows ? OpenFor::ReadingUnchangeable : OpenFor::Reading;
    if (!openDatabase(database, path, purpose, lockWaitMs, f)) {
        return false;
    }
    const int rc = exec(database.db, "BEGIN");
    if (rc != SQLITE_OK) {
        f = failure(database.db, rc, "cannot read " + path);
        return false;
    }
    return readLayout(database.db, path, layout, f);
}

// Inside an open transaction: is this an empty file or our table? A file that holds anything
// else counts as damaged.
bool readLayout(sqlite3* db, const std::string& path, Layout& layout, Failure& f) {
    Statement s;
    int rc =
        sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &s.stmt, nullptr);
    int objects = 0;
    bool ourTable = false;
    bool ourTableBeforeReplays = false;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(s.stmt);
        if (rc != SQLITE_ROW) {
            break;
        }
        ++objects;
        const unsigned char* type = sqlite3_column_text(s.stmt, 0);
        const unsigned char* name = sqlite3_column_text(s.stmt, 1);
        const unsigned char* sql = sqlite3_column_text(s.stmt, 2);
        const bool gamesTable = type != nullptr && name != nullptr && sql != nullptr &&
                                std::strcmp(reinterpret_cast<const char*>(type), "table") == 0 &&
                                std::strcmp(reinterpret_cast<const char*>(name), "games") == 0;
        ourTable = gamesTable && std::strcmp(reinterpret_cast<const char*>(sql), createTable) == 0;
        ourTableBeforeReplays = gamesTable && std::strcmp(reinterpret_cast<const char*>(sql),
                                                          createTableBeforeReplays) == 0;
    }
    if (rc != SQLITE_DONE) {
        f = failure(db, rc, "cannot read the game history");
        return false;
    }
    int appId = 0;
    int version = 0;
    if ((rc = pragmaInt(db, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = pragmaInt(db, "PRAGMA user_version", version)) != SQLITE_OK) {
        f = failure(db, rc, "cannot read the game history");
        return false;
    }
    if (objects == 0 && appId == 0 && version == 0) {
        layout = Layout::Empty;
    } else if (objects == 1 && ourTable && appId == applicationId && version == schemaVersion) {
        layout = Layout::Ours;
    } else if (objects == 1 && ourTableBeforeReplays && appId == applicationId &&
               version == schemaVersionBeforeReplays) {
        layout = Layout::OursBeforeReplays;
    } else {
        layout = Layout::Foreign;
        f.damaged = true;
        f.message = path + " holds something other than the game history";
        return false;
    }
    return true;
}

// Inside an open transaction: SQLite's own check of the file's structure, cheap at our size.
// The check reports a page it could not read as a finding, not as an error: a failed read is
// no damage, and the file is left as it is.
bool structureIsSound(sqlite3* db, Failure& f) {
    const unsigned failedBefore = failedReads();
    Statement s;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s.stmt);
    }
    if (rc != SQLITE_ROW) {
        f = failure(db, rc, "cannot check the game history");
        return false;
    }
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    if (verdict == nullptr) {
        f = failure(db, sqlite3_errcode(db), "cannot check the game history");
        return false;
    }
    // A page the check could not read is a finding of its, with or without an error code:
    // every failed read is seen by the file layer.
    const int unreadable = unreadablePageCode(verdict);
    if (failedReads() != failedBefore || (unreadable != 0 && !isDamage(unreadable))) {
        f.damaged = false;
        f.message = "cannot check the game history: disk I/O error (" +
                    (failedReads() != failedBefore ? lastReadFailure()
                                                   : std::string(sqlite3_errstr(unreadable))) +
                    ")";
        return false;
    }
    if (std::strcmp(verdict, "ok") == 0) {
        return true;
    }
    f.damaged = true;
    f.message = "the game history is damaged";
    return false;
}

bool makeCurrent(sqlite3* db, Layout& layout, Failure& f) {
    if (layout == Layout::Empty && !createSchema(db, f)) {
        return false;
    }
    if (layout == Layout::OursBeforeReplays && !addReplayColumn(db, f)) {
        return false;
    }
    layout = Layout::Ours;
    return true;
}

std::string whyNotWritable(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    close(fd);
    const std::string folder = folderOf(path);
    if (access(folder.c_str(), W_OK) != 0) {
        return "the folder " + folder + " cannot be written: " + std::strerror(errno);
    }
    return "the file did not open for writing";
}

// The log, log index and journal go first: the copy then holds every committed row, and the
// new table never finds the old table's log beside it (SQLite deletes a log it finds beside an
// empty file).
bool setAsideDamaged(const std::string& path, const Failure& damage, std::string& line) {
    const SetAside aside = setAside(path, {"-wal", "-shm", "-journal"});
    if (aside.movedTo.empty()) {
        line = "the game history " + path + " is damaged and " +
               (aside.stuck == path ? std::string() : aside.stuck + " ") +
               "cannot be set aside: " + aside.why;
        return false;
    }
    line = damage.message + "; set aside as " + aside.movedTo;
    return true;
}

} // namespace history
