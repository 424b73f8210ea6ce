#pragma once
#include <optional>

// The command-line options that work on recorded games (docs/REPLAY.md). A game is named by
// its rank in the table of scores (1 is the best, as `--scores` numbers them) or by a replay
// file.

// `--verify [RANK|FILE|all]` re-runs games with no window and prints one line each;
// `--export RANK FILE` writes a kept game's replay to FILE. Returns the exit status (0 all
// well, 1 a game differs or a file could not be written, 2 an input could not be read), or
// nothing when argv holds neither option.
std::optional<int> answerReplayOption(int argc, char** argv);

// `--replay RANK|FILE`: loads the game for the window to show and takes the option and its
// value out of argv, so GLUT never sees them. Returns status 2 with one line on standard error
// when the game cannot be loaded; nothing otherwise, also when argv has no such option.
std::optional<int> takeReplayOption(int& argc, char** argv);
