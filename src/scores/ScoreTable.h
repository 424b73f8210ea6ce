#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The table of past games, kept across runs in one SQLite file. Plain code: no OpenGL, no
// globals; every call opens the file, does its work in one transaction and closes it again, so
// two games that end at the same moment take turns and both keep their rows.
//
// Only real damage sets a file aside: SQLite finding it corrupt or no database, its own check
// naming a fault in the file, or a file that holds something else. A failed read or write (an
// I/O error, a full disk, a lock, no permission, no memory) is reported and leaves the file as
// it is.
//
// Nothing here throws or prints. A call that cannot do its work says why in `problem`, one line
// without a newline, and the caller decides whether to show it.

// One finished game, as it is kept.
struct FinishedGame {
    int32_t score = 0;           // points at the end
    int64_t endedAt = 0;         // when it ended: seconds since 1970-01-01 00:00 UTC
    double seconds = 0;          // time from the start of play to the crash
    double ink = 0;              // length of every rope committed during the game, in world units
    std::vector<uint8_t> replay; // its recording in the replay format; empty for none
    bool hasReplay = false;      // as read back: the table still keeps its recording
};

// Every game's recording goes into the table with its row. The recordings of the best games
// and of the last game are kept; an older one is dropped when it is neither (its row stays).
constexpr int bestReplaysKept = 10;

// Where the table lives: $XDG_DATA_HOME/zorvane/scores.db, or ~/.local/share/zorvane/scores.db
// when XDG_DATA_HOME is unset, empty or not an absolute path. Empty when neither gives a place
// (no absolute HOME either). The arguments are the two variables' values, or null.
std::string scoreTablePath(const char* xdgDataHome, const char* home);
// The same from the process environment.
std::string scoreTablePathFromEnvironment();

// What recording a game found out.
struct RecordResult {
    bool saved = false;        // the row is in the file
    bool earlierKnown = false; // the earlier games could be read (even when saving failed)
    bool hadEarlier = false;   // some earlier game has a score we keep
    int32_t earlierBest = 0;   // the best of them, when hadEarlier
    bool busy = false;         // not saved because another program holds the table: try later
    std::string problem;       // empty, or why something failed; also says what was set aside
};

// How long a call waits, by default, for another program that is writing the table.
constexpr int defaultLockWaitMs = 5000;

// Adds one game to the table at `path`, making the folder and the file when they are missing.
// Reads the best earlier score in the same transaction. A file that is damaged, is no database
// or holds other tables is renamed aside (scores.db.damaged-YYYYMMDDTHHMMSSZ) and a new table
// is started in its place, its log and index going with it. When the table stays locked by
// another program for `lockWaitMs`, nothing is saved and `busy` is set; the earlier best is
// still read when the lock allows it. A table that cannot be written (a read-only file or
// folder) is still read.
RecordResult recordGame(const std::string& path, const FinishedGame& game,
                        int lockWaitMs = defaultLockWaitMs);

struct BestGames {
    std::vector<FinishedGame> games; // best first; ties by the earlier game
    std::string problem;             // empty, or why the table could not be read
};

// The `count` best games in the table at `path`. A missing file is an empty table and is not
// created; a damaged one is set aside as recordGame does. A file in a folder that cannot be
// written is read as it is. Rows with values this game never
// writes (negative or huge scores, text, times before 1970) are left out.
BestGames bestGames(const std::string& path, int count);

// A kept recording with the rank of its game: its place among the table's games as `--scores`
// lists them, best first, 1 for the best.
struct RankedReplay {
    int rank = 0;
    FinishedGame game; // with its replay
};

struct KeptReplays {
    std::vector<RankedReplay> games; // best first
    std::string problem;             // empty, or why the table could not be read
};

// The recording of the game of rank `rank` (none when that game has none, or there is no such
// rank), or with rank 0 every recording the table keeps. Only reads: a damaged file is
// reported, not set aside.
KeptReplays keptReplays(const std::string& path, int rank);

// The table as `zorvane --scores` prints it: a heading and one line per game (rank, score, the
// date it ended in UTC, seconds of play, ink used, and what is known of its replay), or a line
// saying no game is kept yet. The replay's column holds replayMarks[i] for games[i] where the
// caller gives one, else "yes" when its replay is kept.
std::string formatBestGames(const std::vector<FinishedGame>& games,
                            const std::vector<std::string>& replayMarks = {});
