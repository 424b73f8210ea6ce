// Writes the replay of a scripted game for the end-to-end checks, so that a check of the rules
// can watch a game whose outcome no load can change. The game is the first of the scripted
// hand's games at sixty frames a second that catches a bonus and ends within `longest` seconds.
//
// A replay names the rules and arithmetic it was played with, and any build with the same re-runs
// it. This program links the game's world (zorvane_core) and stamps the replay with its own
// identity; `zorvane --verify` then proves that the game re-runs it before a check relies on it.
//
// Usage: scripted_replay OUT_FILE
// Prints "score N", "seconds S", "frames F", "rules R" and "arithmetic A", one a line.
#include "replay/ReplayGames.h"

#include "files/Files.h"
#include "play/Arithmetic.h"
#include "replay/ReplayFile.h"

#include <cstdio>

namespace {
constexpr double longest = 30;    // seconds of play at the most: the check watches it whole
constexpr uint32_t firstSeed = 1; // the search starts here and goes up
constexpr uint32_t lastSeed = 500;
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scripted_replay OUT_FILE\n");
        return 2;
    }
    for (uint32_t seed = firstSeed; seed <= lastSeed; ++seed) {
        const std::optional<Recording> game =
            playScriptedGame(seed, seed, longest / 2, StepPattern::Steady60);
        if (!game || game->points <= 0 || playingSeconds(*game) > longest) {
            continue;
        }
        const std::string problem = writeFileWhole(argv[1], encodeReplay(*game));
        if (!problem.empty()) {
            std::fprintf(stderr, "scripted_replay: %s\n", problem.c_str());
            return 1;
        }
        std::printf("score %d\nseconds %.3f\nframes %u\nrules %u\narithmetic %s\n", game->points,
                    playingSeconds(*game), game->frameCount(), currentBuild().rules,
                    fingerprintText(currentBuild().arithmetic).c_str());
        return 0;
    }
    std::fprintf(stderr,
                 "scripted_replay: no scripted game of seeds %u to %u scored and ended "
                 "within %.0f s\n",
                 firstSeed, lastSeed, longest);
    return 1;
}
