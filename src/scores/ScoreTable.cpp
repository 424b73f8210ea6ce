#include "scores/ScoreTable.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The one table the file holds. The file is marked as ours with an application id ("ZRVN"), so
// a database of some other program is never taken for a score table.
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

// Rows as this game writes them; anything else in the file is never shown or compared with.
#define KEPT_ROWS                                                                                  \
    " WHERE typeof(score) = 'integer' AND score BETWEEN 0 AND 2147483647"                          \
    " AND typeof(ended_at) = 'integer' AND ended_at BETWEEN 0 AND 253402300799"                    \
    " AND typeof(seconds) IN ('integer', 'real') AND seconds BETWEEN 0 AND 1e9"                    \
    " AND typeof(ink) IN ('integer', 'real') AND ink BETWEEN 0 AND 1e12"

// A connection that closes itself.
struct Database {
    sqlite3* db = nullptr;
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }
    void close() {
        if (db != nullptr) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }
};

// A prepared statement that finalizes itself.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

// What went wrong, and whether it means the file itself is not a usable table.
struct Failure {
    bool damaged = false;
    std::string message;
};

int primaryCode(int rc) {
    return rc & 0xff;
}

bool isDamage(int rc) {
    return primaryCode(rc) == SQLITE_CORRUPT || primaryCode(rc) == SQLITE_NOTADB;
}

// SQLite's message, with the system's own reason when a call to the system failed: "unable to
// open database file (Permission denied)", "disk I/O error (Input/output error)".
Failure failure(sqlite3* db, int rc, const std::string& doing) {
    Failure f;
    f.damaged = isDamage(rc);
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

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Makes every missing folder on the way to `dir`.
bool makeFolders(const std::string& dir, std::string& problem) {
    std::string partial;
    size_t from = 0;
    while (from <= dir.size()) {
        size_t slash = dir.find('/', from);
        if (slash == std::string::npos) {
            slash = dir.size();
        }
        partial = dir.substr(0, slash);
        from = slash + 1;
        if (partial.empty()) {
            continue;
        }
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            problem = "cannot make the folder " + partial + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        problem = "cannot make the folder " + dir + ": " + std::strerror(ENOTDIR);
        return false;
    }
    return true;
}

bool fileHoldsBytes(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Why a table that SQLite opened read-only cannot be written: SQLite falls back to reading when
// the file does not open for writing, whatever the reason, and then only says "readonly".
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

// Moves a damaged file aside under a name that tells when: PATH.damaged-20261216T053056Z, with
// a number added when that name is taken. Its log, log index and journal go first: the copy
// then holds every committed row, and the new table never finds the old table's log beside it
// (SQLite deletes a log it finds beside an empty file). When one of them cannot be moved,
// everything is put back as it was and nothing is set aside.
bool setAside(const std::string& path, std::string& movedTo, std::string& problem) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string target = path + ".damaged-" + stamp;
    for (int n = 2; fileExists(target); ++n) {
        target = path + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    std::vector<std::string> moved;
    auto putBack = [&] {
        for (const std::string& companion : moved) {
            std::rename((target + companion).c_str(), (path + companion).c_str());
        }
    };
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const std::string from = path + companion;
        if (!fileExists(from)) {
            continue;
        }
        if (std::rename(from.c_str(), (target + companion).c_str()) != 0) {
            const int error = errno;
            putBack();
            problem = "the score table " + path + " is damaged and " + from +
                      " cannot be set aside: " + std::strerror(error);
            return false;
        }
        moved.push_back(companion);
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        const int error = errno;
        putBack();
        problem = "the score table " + path +
                  " is damaged and cannot be set aside: " + std::strerror(error);
        return false;
    }
    movedTo = target;
    return true;
}

enum class OpenFor { Writing, Reading, ReadingUnchangeable };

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

// Opens the file, waiting up to `lockWaitMs` on another program's lock. Writing makes a
// missing file; reading falls back to a read-only connection for a file we may not write.
bool openDatabase(Database& database, const std::string& path, OpenFor purpose, int lockWaitMs,
                  Failure& f) {
    int rc = SQLITE_OK;
    if (purpose == OpenFor::ReadingUnchangeable) {
        rc = sqlite3_open_v2(unchangeableUri(path).c_str(), &database.db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        const bool create = purpose == OpenFor::Writing;
        rc = sqlite3_open_v2(path.c_str(), &database.db,
                             SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
        if (rc != SQLITE_OK && !create) {
            database.close();
            rc = sqlite3_open_v2(path.c_str(), &database.db, SQLITE_OPEN_READONLY, nullptr);
        }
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

enum class Layout { Empty, Ours, OursBeforeReplays, Foreign };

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
        f = failure(db, rc, "cannot read the score table");
        return false;
    }
    int appId = 0;
    int version = 0;
    if ((rc = pragmaInt(db, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = pragmaInt(db, "PRAGMA user_version", version)) != SQLITE_OK) {
        f = failure(db, rc, "cannot read the score table");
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
        f.message = path + " holds something other than the score table";
        return false;
    }
    return true;
}

// The code in SQLite's check's report of a page it could not read ("Page 2: unable to get the
// page. error code=266"), or 0 when the report names none.
int unreadablePageCode(const char* verdict) {
    const char* mark = std::strstr(verdict, "error code=");
    return mark != nullptr ? std::atoi(mark + std::strlen("error code=")) : 0;
}

// Inside an open transaction: SQLite's own check of the file's structure, cheap at our size.
// The check reports a page it could not read as a finding, not as an error: a failed read is
// no damage, and the file is left as it is.
bool structureIsSound(sqlite3* db, Failure& f) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s.stmt);
    }
    if (rc != SQLITE_ROW) {
        f = failure(db, rc, "cannot check the score table");
        return false;
    }
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    if (verdict == nullptr) {
        f = failure(db, sqlite3_errcode(db), "cannot check the score table");
        return false;
    }
    if (std::strcmp(verdict, "ok") == 0) {
        return true;
    }
    const int unreadable = unreadablePageCode(verdict);
    if (unreadable != 0 && !isDamage(unreadable)) {
        f.damaged = false;
        f.message = std::string("cannot check the score table: ") + sqlite3_errstr(unreadable);
        return false;
    }
    f.damaged = true;
    f.message = "the score table is damaged";
    return false;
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
        f = failure(db, rc, "cannot make the score table");
        return false;
    }
    return true;
}

bool readBest(sqlite3* db, RecordResult& result, Failure& f) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, "SELECT max(score) FROM games" KEPT_ROWS, -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s.stmt);
    }
    if (rc != SQLITE_ROW) {
        f = failure(db, rc, "cannot read the score table");
        return false;
    }
    result.earlierKnown = true;
    result.hadEarlier = sqlite3_column_type(s.stmt, 0) != SQLITE_NULL;
    result.earlierBest = result.hadEarlier ? sqlite3_column_int(s.stmt, 0) : 0;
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
        f = failure(db, rc, "cannot make room for replays in the score table");
        return false;
    }
    return true;
}

// Inside the write transaction: the row, then the replays that are no longer kept dropped:
// all but those of the best games and of this last game.
bool insertGame(sqlite3* db, const FinishedGame& game, Failure& f) {
    Statement s;
    int rc = sqlite3_prepare_v2(db,
                                "INSERT INTO games (score, ended_at, seconds, ink, replay) VALUES "
                                "(?1, ?2, ?3, ?4, ?5)",
                                -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(s.stmt, 1, game.score);
        sqlite3_bind_int64(s.stmt, 2, game.endedAt);
        sqlite3_bind_double(s.stmt, 3, game.seconds);
        sqlite3_bind_double(s.stmt, 4, game.ink);
        if (game.replay.empty()) {
            sqlite3_bind_null(s.stmt, 5);
        } else {
            sqlite3_bind_blob(s.stmt, 5, game.replay.data(), static_cast<int>(game.replay.size()),
                              SQLITE_STATIC);
        }
        rc = sqlite3_step(s.stmt);
    }
    if (rc != SQLITE_DONE) {
        f = failure(db, rc, "cannot save the game");
        return false;
    }
    Statement prune;
    rc = sqlite3_prepare_v2(db,
                            "UPDATE games SET replay = NULL WHERE replay IS NOT NULL AND id != ?1 "
                            "AND id NOT IN (SELECT id FROM games" KEPT_ROWS
                            " ORDER BY score DESC, ended_at, id LIMIT ?2)",
                            -1, &prune.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(prune.stmt, 1, sqlite3_last_insert_rowid(db));
        sqlite3_bind_int(prune.stmt, 2, bestReplaysKept);
        rc = sqlite3_step(prune.stmt);
    }
    if (rc != SQLITE_DONE) {
        f = failure(db, rc, "cannot save the game");
        return false;
    }
    return true;
}

// Opens the table for reading and starts a read transaction in which its layout was read. A
// file in a folder we may not write cannot have its log and index made, so SQLite refuses to
// read it; when it has no log or journal with rows in it, it is read again as a file nothing
// changes.
bool openForReading(Database& database, const std::string& path, int lockWaitMs, Layout& layout,
                    Failure& f) {
    if (!openDatabase(database, path, OpenFor::Reading, lockWaitMs, f)) {
        return false;
    }
    int rc = exec(database.db, "BEGIN");
    if (rc == SQLITE_OK && readLayout(database.db, path, layout, f)) {
        return true;
    }
    if (rc != SQLITE_OK) {
        f = failure(database.db, rc, "cannot read " + path);
    }
    const int why = primaryCode(sqlite3_errcode(database.db));
    database.close();
    // A log with rows, or a journal of a write that was cut short, is part of the table: read
    // without it, the file alone could be short of games or half-written.
    const bool companionHoldsRows =
        fileHoldsBytes(path + "-wal") || fileHoldsBytes(path + "-journal");
    if (f.damaged || companionHoldsRows || (why != SQLITE_READONLY && why != SQLITE_CANTOPEN)) {
        return false;
    }
    if (!openDatabase(database, path, OpenFor::ReadingUnchangeable, lockWaitMs, f)) {
        return false;
    }
    rc = exec(database.db, "BEGIN");
    if (rc != SQLITE_OK) {
        f = failure(database.db, rc, "cannot read " + path);
        return false;
    }
    return readLayout(database.db, path, layout, f);
}

// The best earlier score, read without writing: for a table we cannot write or that another
// program holds.
bool readEarlier(const std::string& path, int lockWaitMs, RecordResult& result, Failure& f) {
    Database database;
    Layout layout = Layout::Empty;
    if (!openForReading(database, path, lockWaitMs, layout, f)) {
        return false;
    }
    return (layout == Layout::Ours || layout == Layout::OursBeforeReplays) &&
           structureIsSound(database.db, f) && readBest(database.db, result, f);
}

// One attempt at recording: the whole of it in one write transaction.
bool tryRecord(const std::string& path, const FinishedGame& game, int lockWaitMs,
               RecordResult& result, Failure& f) {
    Database database;
    if (!openDatabase(database, path, OpenFor::Writing, lockWaitMs, f)) {
        return false;
    }
    sqlite3* db = database.db;
    // A write-ahead log: a commit appends the game to the log and is safe from a kill at any
    // moment without waiting for the disk (NORMAL); the log is folded into the table now and
    // then by SQLite itself, and not on every close, which would wait for the disk each game
    // (and would write into a file that is not ours).
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    exec(db, "PRAGMA synchronous = NORMAL");

    // SQLite opens a file it cannot open for writing read-only, and says so only on the write.
    int rc = sqlite3_db_readonly(db, "main") == 1 ? SQLITE_READONLY : exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        if (isDamage(rc)) {
            f = failure(db, rc, "cannot open the score table");
            return false;
        }
        // No write lock: another program holds it, or the file or folder may not be written.
        // Still read what is there.
        result.busy = primaryCode(rc) == SQLITE_BUSY;
        Failure notWritable = failure(db, rc, "cannot save the game in " + path);
        if (primaryCode(rc) == SQLITE_READONLY) {
            notWritable.message = "cannot save the game in " + path + ": " + whyNotWritable(path);
        }
        database.close();
        readEarlier(path, lockWaitMs, result, f);
        if (!f.damaged) {
            f = notWritable;
        }
        return false;
    }

    Layout layout = Layout::Empty;
    bool ok = readLayout(db, path, layout, f);
    if (ok && layout == Layout::Empty) {
        ok = createSchema(db, f);
    } else if (ok) {
        ok = structureIsSound(db, f);
        if (ok && layout == Layout::OursBeforeReplays) {
            ok = addReplayColumn(db, f);
        }
    }
    ok = ok && readBest(db, result, f) && insertGame(db, game, f);
    if (ok) {
        rc = exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            f = failure(db, rc, "cannot save the game in " + path);
            result.busy = primaryCode(rc) == SQLITE_BUSY;
            ok = false;
        }
    }
    if (!ok) {
        exec(db, "ROLLBACK");
        return false;
    }
    result.saved = true;
    // The log's mode is written into the file's header, so it is set only once the file is
    // known to hold our table; a new table is made with a rollback journal and switched here.
    if (layout == Layout::Empty) {
        exec(db, "PRAGMA journal_mode = WAL");
    }
    return true;
}

// The read side: our table's best rows, or nothing for an empty file.
bool tryRead(const std::string& path, int count, BestGames& best, Failure& f) {
    Database database;
    Layout layout = Layout::Empty;
    if (!openForReading(database, path, defaultLockWaitMs, layout, f)) {
        return false;
    }
    sqlite3* db = database.db;
    if (layout == Layout::Empty) {
        return true;
    }
    if (!structureIsSound(db, f)) {
        return false;
    }
    Statement s;
    // A version 1 table has no replays, and is read as it is.
    const char* query = layout == Layout::Ours
                            ? "SELECT score, ended_at, seconds, ink, typeof(replay) = 'blob' "
                              "FROM games" KEPT_ROWS " ORDER BY score DESC, ended_at, id LIMIT ?1"
                            : "SELECT score, ended_at, seconds, ink, 0 FROM games" KEPT_ROWS
                              " ORDER BY score DESC, ended_at, id LIMIT ?1";
    int rc = sqlite3_prepare_v2(db, query, -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(s.stmt, 1, count);
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            FinishedGame game;
            game.score = sqlite3_column_int(s.stmt, 0);
            game.endedAt = sqlite3_column_int64(s.stmt, 1);
            game.seconds = sqlite3_column_double(s.stmt, 2);
            game.ink = sqlite3_column_double(s.stmt, 3);
            game.hasReplay = sqlite3_column_int(s.stmt, 4) != 0;
            best.games.push_back(game);
        }
    }
    if (rc != SQLITE_DONE) {
        f = failure(db, rc, "cannot read " + path);
        best.games.clear();
        return false;
    }
    return true;
}

// The recordings in our table, ranked as the listing ranks their games.
bool tryReadReplays(const std::string& path, int rank, KeptReplays& kept, Failure& f) {
    Database database;
    Layout layout = Layout::Empty;
    if (!openForReading(database, path, defaultLockWaitMs, layout, f)) {
        return false;
    }
    sqlite3* db = database.db;
    if (layout != Layout::Ours) {
        return true; // an empty table, or one from before replays were kept
    }
    if (!structureIsSound(db, f)) {
        return false;
    }
    Statement s;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT score, ended_at, seconds, ink, replay FROM games" KEPT_ROWS
                                " ORDER BY score DESC, ended_at, id",
                                -1, &s.stmt, nullptr);
    int n = 0;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            ++n;
            if ((rank != 0 && n != rank) || sqlite3_column_type(s.stmt, 4) != SQLITE_BLOB) {
                continue;
            }
            RankedReplay ranked;
            ranked.rank = n;
            ranked.game.score = sqlite3_column_int(s.stmt, 0);
            ranked.game.endedAt = sqlite3_column_int64(s.stmt, 1);
            ranked.game.seconds = sqlite3_column_double(s.stmt, 2);
            ranked.game.ink = sqlite3_column_double(s.stmt, 3);
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(s.stmt, 4));
            ranked.game.replay.assign(bytes, bytes + sqlite3_column_bytes(s.stmt, 4));
            ranked.game.hasReplay = true;
            kept.games.push_back(std::move(ranked));
        }
    }
    if (rc != SQLITE_DONE) {
        f = failure(db, rc, "cannot read " + path);
        kept.games.clear();
        return false;
    }
    return true;
}

std::string withSetAsideNote(const std::string& problem, const std::string& movedTo) {
    return problem + "; set aside as " + movedTo + " and a new table started";
}

} // namespace

std::string scoreTablePath(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::string(xdgDataHome) + "/zorvane/scores.db";
    }
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share/zorvane/scores.db";
    }
    return std::string();
}

std::string scoreTablePathFromEnvironment() {
    return scoreTablePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

RecordResult recordGame(const std::string& path, const FinishedGame& game, int lockWaitMs) {
    RecordResult result;
    if (path.empty()) {
        result.problem = "no place for the score table: neither XDG_DATA_HOME nor HOME is set";
        return result;
    }
    if (!makeFolders(folderOf(path), result.problem)) {
        return result;
    }
    Failure f;
    if (tryRecord(path, game, lockWaitMs, result, f)) {
        return result;
    }
    if (!f.damaged) {
        result.problem = f.message;
        return result;
    }
    // Damaged: keep the file for whoever wants to look at it, and start again beside it.
    std::string movedTo;
    if (!setAside(path, movedTo, result.problem)) {
        return result;
    }
    result = RecordResult();
    Failure again;
    if (!tryRecord(path, game, lockWaitMs, result, again)) {
        result.problem = withSetAsideNote(f.message, movedTo) + "; " + again.message;
        return result;
    }
    result.problem = withSetAsideNote(f.message, movedTo);
    return result;
}

BestGames bestGames(const std::string& path, int count) {
    BestGames best;
    if (path.empty()) {
        best.problem = "no place for the score table: neither XDG_DATA_HOME nor HOME is set";
        return best;
    }
    if (!fileExists(path)) {
        return best;
    }
    Failure f;
    if (tryRead(path, count, best, f)) {
        return best;
    }
    best.problem = f.message;
    if (f.damaged) {
        std::string movedTo;
        if (setAside(path, movedTo, best.problem)) {
            best.problem = f.message + "; set aside as " + movedTo;
        }
    }
    return best;
}

KeptReplays keptReplays(const std::string& path, int rank) {
    KeptReplays kept;
    if (path.empty()) {
        kept.problem = "no place for the score table: neither XDG_DATA_HOME nor HOME is set";
        return kept;
    }
    if (!fileExists(path)) {
        return kept;
    }
    Failure f;
    if (!tryReadReplays(path, rank, kept, f)) {
        kept.problem = f.message;
    }
    return kept;
}

std::string formatBestGames(const std::vector<FinishedGame>& games,
                            const std::vector<std::string>& replayMarks) {
    if (games.empty()) {
        return "No games kept yet.\n";
    }
    char heading[96];
    std::snprintf(heading, sizeof heading, "%4s %7s  %-19s %8s %7s  %s\n", "Rank", "Score",
                  "Ended (UTC)", "Seconds", "Ink", "Replay");
    std::string text = heading;
    int rank = 1;
    for (const FinishedGame& game : games) {
        char date[32] = "?";
        const std::time_t when = static_cast<std::time_t>(game.endedAt);
        std::tm utc{};
        if (gmtime_r(&when, &utc) != nullptr) {
            std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &utc);
        }
        const size_t at = static_cast<size_t>(rank - 1);
        std::string mark = game.hasReplay ? "yes" : "";
        if (at < replayMarks.size() && !replayMarks[at].empty()) {
            mark = replayMarks[at];
        }
        char line[160];
        std::snprintf(line, sizeof line, "%4d %7d  %-19s %8.1f %7.0f%s%.40s\n", rank, game.score,
                      date, game.seconds, game.ink, mark.empty() ? "" : "  ", mark.c_str());
        text += line;
        ++rank;
    }
    return text;
}
