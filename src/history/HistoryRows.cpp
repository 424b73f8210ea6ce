#include "history/HistoryRows.h"

#include "files/Files.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

using namespace history;

namespace {

// How long a commit waits for readers to let go of the file once the write lock is ours.
constexpr int commitWaitMs = 250;

// Rows as this game writes them; anything else in the file is never shown or compared with.
#define KEPT_ROWS                                                                                  \
    " FROM games WHERE typeof(score) = 'integer' AND score BETWEEN 0 AND 2147483647"               \
    " AND typeof(ended_at) = 'integer' AND ended_at BETWEEN 0 AND 253402300799"                    \
    " AND typeof(seconds) IN ('integer', 'real') AND seconds BETWEEN 0 AND 1e9"                    \
    " AND typeof(ink) IN ('integer', 'real') AND ink BETWEEN 0 AND 1e12"

// The games as the history ranks them, and `--scores` numbers them: best first, ties by the
// earlier game.
#define RANKED_GAMES KEPT_ROWS " ORDER BY score DESC, ended_at, id"

// The columns gameFromRow reads, then one more that each query chooses.
#define GAME_COLUMNS "SELECT score, ended_at, seconds, ink, "

// A row of GAME_COLUMNS as a game.
FinishedGame gameFromRow(sqlite3_stmt* row) {
    FinishedGame game;
    game.points = sqlite3_column_int(row, 0);
    game.endedAt = sqlite3_column_int64(row, 1);
    game.seconds = sqlite3_column_double(row, 2);
    game.ink = sqlite3_column_double(row, 3);
    return game;
}

bool readBest(sqlite3* db, KeepResult& result, Failure& f) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, "SELECT max(score)" KEPT_ROWS, -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s.stmt);
    }
    if (rc != SQLITE_ROW) {
        f = failure(db, rc, "cannot read the game history");
        return false;
    }
    result.earlier.known = true;
    result.earlier.hadAny = sqlite3_column_type(s.stmt, 0) != SQLITE_NULL;
    result.earlier.best = result.earlier.hadAny ? sqlite3_column_int(s.stmt, 0) : 0;
    return true;
}

// Inside the write transaction: the row, then the replays that are no longer kept dropped:
// all but those of the best games and of this last game.
bool insertGame(sqlite3* db, const FinishedGame& game, Failure& f) {
    Statement s;
    int rc = sqlite3_prepare_v2(
        db, "INSERT INTO games (score, ended_at, seconds, ink, replay) VALUES (?1, ?2, ?3, ?4, ?5)",
        -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(s.stmt, 1, game.points);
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
        f = failure(db, rc, "cannot keep the game");
        return false;
    }
    Statement prune;
    rc = sqlite3_prepare_v2(db,
                            "UPDATE games SET replay = NULL WHERE replay IS NOT NULL AND id != ?1 "
                            "AND id NOT IN (SELECT id" RANKED_GAMES " LIMIT ?2)",
                            -1, &prune.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(prune.stmt, 1, sqlite3_last_insert_rowid(db));
        sqlite3_bind_int(prune.stmt, 2, bestReplaysKept);
        rc = sqlite3_step(prune.stmt);
    }
    if (rc != SQLITE_DONE) {
        f = failure(db, rc, "cannot keep the game");
        return false;
    }
    return true;
}

// The best earlier score, read without writing: for a history we cannot write or that another
// program holds.
bool readEarlier(const std::string& path, int lockWaitMs, KeepResult& result, Failure& f) {
    Database database;
    Layout layout = Layout::Empty;
    if (!openForReading(database, path, lockWaitMs, layout, f)) {
        return false;
    }
    return (layout == Layout::Ours || layout == Layout::OursBeforeReplays) &&
           structureIsSound(database.db, f) && readBest(database.db, result, f);
}

// One attempt at keeping the game: the whole of it in one write transaction. keepGame makes it
// once, and once more after setting a damaged file aside.
bool keepInOneTransaction(const std::string& path, const FinishedGame& game, int lockWaitMs,
                          KeepResult& result, Failure& f) {
    Database database;
    if (!openForWriting(database, path, lockWaitMs, f)) {
        return false;
    }
    sqlite3* db = database.db;
    // SQLite opens a file it cannot open for writing read-only, and says so only on the write.
    int rc = sqlite3_db_readonly(db, "main") == 1 ? SQLITE_READONLY : exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        if (isDamage(rc)) {
            f = failure(db, rc, "cannot open the game history");
            return false;
        }
        // No write lock: another program holds it, or the file or folder may not be written.
        // Still read what is there.
        result.busy = primaryCode(rc) == SQLITE_BUSY;
        Failure notWritable = failure(db, rc, "cannot keep the game in " + path);
        if (primaryCode(rc) == SQLITE_READONLY) {
            notWritable.message = "cannot keep the game in " + path + ": " + whyNotWritable(path);
        }
        database.close();
        readEarlier(path, lockWaitMs, result, f);
        if (!f.damaged) {
            f = notWritable;
        }
        return false;
    }

    // The write lock is ours; the commit still waits, briefly, for readers to finish their read
    // (a listing takes milliseconds), rather than giving up the game's row at once.
    sqlite3_busy_timeout(db, std::max(lockWaitMs, commitWaitMs));
    Layout layout = Layout::Empty;
    bool ok = readLayout(db, path, layout, f);
    const bool wasEmpty = layout == Layout::Empty;
    ok = ok && (wasEmpty || structureIsSound(db, f)) && makeCurrent(db, layout, f) &&
         readBest(db, result, f) && insertGame(db, game, f);
    if (ok) {
        rc = exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            f = failure(db, rc, "cannot keep the game in " + path);
            result.busy = primaryCode(rc) == SQLITE_BUSY;
            ok = false;
        }
    }
    if (!ok) {
        exec(db, "ROLLBACK");
        return false;
    }
    result.kept = true;
    useRollbackJournal(db, path);
    return true;
}

// The read side: our history's best rows, or nothing for an empty file.
bool tryToRead(const std::string& path, int count, BestGames& best, Failure& f) {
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
    // A version 1 table has no replays, and is read as it is.
    Statement s;
    const char* query = layout == Layout::Ours ? GAME_COLUMNS "typeof(replay) = 'blob'" RANKED_GAMES
                                                              " LIMIT ?1"
                                               : GAME_COLUMNS "0" RANKED_GAMES " LIMIT ?1";
    int rc = sqlite3_prepare_v2(db, query, -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(s.stmt, 1, count);
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            FinishedGame game = gameFromRow(s.stmt);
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

// The recordings in our history, ranked as the listing ranks their games.
bool tryToReadReplays(const std::string& path, int rank, KeptReplays& kept, Failure& f) {
    Database database;
    Layout layout = Layout::Empty;
    if (!openForReading(database, path, defaultLockWaitMs, layout, f)) {
        return false;
    }
    sqlite3* db = database.db;
    if (layout != Layout::Ours) {
        return true; // an empty history, or one from before replays were kept
    }
    if (!structureIsSound(db, f)) {
        return false;
    }
    Statement s;
    int rc = sqlite3_prepare_v2(db, GAME_COLUMNS "replay" RANKED_GAMES, -1, &s.stmt, nullptr);
    int n = 0;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            ++n;
            if ((rank != 0 && n != rank) || sqlite3_column_type(s.stmt, 4) != SQLITE_BLOB) {
                continue;
            }
            RankedReplay ranked;
            ranked.rank = n;
            ranked.game = gameFromRow(s.stmt);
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

// Whether there is a history at `path` to read: a missing file is an empty history, and is not
// made by reading it. With no place for one, or something in its place that is not a regular
// file, says so in `problem`.
bool historyToRead(const std::string& path, std::string& problem) {
    if (path.empty()) {
        problem = noPlaceForHistoryFromEnvironment();
        return false;
    }
    const FileLook look = lookAtFile(path, 0);
    problem = look.problem;
    return look.exists && problem.empty();
}

} // namespace

KeepResult keepGame(const std::string& path, const FinishedGame& game, int lockWaitMs) {
    KeepResult result;
    if (path.empty()) {
        result.problem = noPlaceForHistoryFromEnvironment();
        return result;
    }
    result.problem = makeFolders(folderOf(path));
    if (!result.problem.empty()) {
        return result;
    }
    Failure f;
    if (keepInOneTransaction(path, game, lockWaitMs, result, f)) {
        return result;
    }
    if (!f.damaged) {
        result.problem = f.message;
        return result;
    }
    // Damaged: keep the file for whoever wants to look at it, and start again beside it.
    std::string setAside;
    if (!setAsideDamaged(path, f, setAside)) {
        result.problem = setAside;
        return result;
    }
    setAside += " and a new history started";
    result = KeepResult();
    Failure again;
    if (!keepInOneTransaction(path, game, lockWaitMs, result, again)) {
        result.problem = setAside + "; " + again.message;
        return result;
    }
    result.problem = setAside;
    return result;
}

BestGames bestGames(const std::string& path, int count) {
    BestGames best;
    if (!historyToRead(path, best.problem)) {
        return best;
    }
    Failure f;
    if (tryToRead(path, count, best, f)) {
        return best;
    }
    // Only a game that writes sets a damaged file aside; a listing leaves it as it is.
    best.problem = f.message;
    if (f.damaged) {
        best.problem += "; the next game sets it aside";
    }
    return best;
}

KeptReplays keptReplays(const std::string& path, int rank) {
    KeptReplays kept;
    if (!historyToRead(path, kept.problem)) {
        return kept;
    }
    Failure f;
    if (!tryToReadReplays(path, rank, kept, f)) {
        kept.problem = f.message;
        if (f.damaged) {
            kept.problem += "; the next game sets it aside";
        }
    }
    return kept;
}
