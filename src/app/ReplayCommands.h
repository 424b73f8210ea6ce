#pragma once
#include <cstdio>
#include <optional>
#include <string>

// The command-line options that work on recorded games (docs/REPLAY.md). A game is named by
// its rank in the table of scores (1 is the best, as `--scores` numbers them) or by a replay
// file.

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
