#pragma once
#include "history/HistoryRows.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The command-line options that work on kept games: `--scores` lists them, and `--replay`,
// `--verify` and `--export` work on their recordings (docs/REPLAY.md). A game is named by its
// rank in the game history (1 is the best, as `--scores` numbers them) or by a replay file.
// A game history or a file that cannot be read gives one line on standard error and status 2.

// How many games `--scores` lists.
constexpr int bestListed = 10;

// `--scores`: prints the best games kept to out. Returns 0, or 1 when the history could not be
// read (with one line on standard error).
int listBestGames(std::FILE* out);

// The list as `--scores` prints it: a heading and one line per game (rank, score, the date it
// ended in UTC, seconds of play, ink used, and what is known of its replay), or a line saying
// no game is kept yet. The replay's column holds replayMarks[i] for games[i] where the caller
// gives one, else "yes" when its replay is kept. `--scores` re-runs each kept replay and marks
// it "checked", "other build", "differs" or "damaged".
std::string formatBestGames(const std::vector<FinishedGame>& games,
                            const std::vector<std::string>& replayMarks = {});

// `--verify RANK|FILE|all` re-runs games with no window and prints one line each to out.
// Returns 0 when all match, 1 when a game differs, 2 when an input could not be read. With
// `all`, a kept game that another build must re-run (other rules or arithmetic) is listed as
// made by another build and counts as neither; named alone, it is refused with status 2.
int verifyGames(const std::string& which, std::FILE* out);

// `--export RANK FILE` writes a kept game's replay to FILE, whole or not at all. Returns 0, 1
// when the file could not be written, 2 when the game could not be read.
int exportGame(const std::string& which, const std::string& path);

// `--replay RANK|FILE`: loads the game for the window to show. Returns status 2 with one line
// on standard error when the game cannot be loaded; nothing when the game is ready.
std::optional<int> loadGameToWatch(const std::string& which);
