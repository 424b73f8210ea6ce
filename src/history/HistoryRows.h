#pragma once
#include "history/HistoryFile.h"
#include "history/Standing.h"

#include <cstdint>
#include <string>
#include <vector>

// The game history: every finished game, kept across runs in one SQLite file
// (history/HistoryFile.h). Plain code: no OpenGL, no globals; every call opens the file, does
// its work in one transaction and closes it again, so two games that end at the same moment
// take turns and both keep their rows.
//
// Nothing here throws or prints. A call that cannot do its work says why in `problem`, one line
// without a newline, and the caller decides whether to show it.

// One finished game, as it is kept.
struct FinishedGame {
    // The record of the world's points (World::points) at the end, as the history keeps it in
    // its `score` column.
    int32_t points = 0;
    int64_t endedAt = 0;         // when it ended: seconds since 1970-01-01 00:00 UTC
    double seconds = 0;          // time from the start of play to the crash
    double ink = 0;              // length of every rope committed during the game, in world units
    std::vector<uint8_t> replay; // its recording in the replay format; empty for none
    bool hasReplay = false;      // as read back: the history still keeps its recording
};

// Every game's recording goes into the history with its row. The recordings of the best games
// and of the last game are kept; an older one is dropped when it is neither (its row stays).
constexpr int bestReplaysKept = 10;

// What keeping a game found out.
struct KeepResult {
    bool kept = false;    // the row is in the file
    EarlierGames earlier; // the earlier games, as far as they could be read
    bool busy = false;    // not kept because another program holds the history: try later
    std::string problem;  // empty, or why something failed; also says what was set aside
};

// Adds one game to the history at `path`, making the folder and the file when they are missing.
// Reads the best earlier score in the same transaction. A file that is damaged, is no database
// or holds other tables is set aside (scores.db.damaged-YYYYMMDDTHHMMSSZ) and a new history is
// started in its place, its journal (and an older build's log and index) going with it. A read
// or write that fails is no damage: the game is not kept, `problem` says why, and the file is
// left byte for byte. When the history stays locked by another program for `lockWaitMs`,
// nothing is kept and `busy` is set; the earlier best is still read when the lock allows it. A
// history that cannot be written (a read-only file or folder, a full disk) is still read.
KeepResult keepGame(const std::string& path, const FinishedGame& game,
                    int lockWaitMs = defaultLockWaitMs);

struct BestGames {
    std::vector<FinishedGame> games; // best first; ties by the earlier game
    std::string problem;             // empty, or why the history could not be read
};

// The `count` best games in the history at `path`, read without writing anything. A missing
// file is an empty history and is not created; a damaged one is reported and left for the next
// game to set aside. A file in a folder that cannot be written is read as it is. Rows with values
// this game never writes (negative or huge scores, text, times before 1970) are left out.
BestGames bestGames(const std::string& path, int count);

// A kept recording with the rank of its game: its place among the history's games as
// `--scores` lists them, best first, 1 for the best.
struct RankedReplay {
    int rank = 0;
    FinishedGame game; // with its replay
};

struct KeptReplays {
    std::vector<RankedReplay> games; // best first
    std::string problem;             // empty, or why the history could not be read
};

// The recording of the game of rank `rank` (none when that game has none, or there is no such
// rank), or with rank 0 every recording the history keeps. Only reads, as bestGames does: a
// damaged file is reported, not set aside.
KeptReplays keptReplays(const std::string& path, int rank);
