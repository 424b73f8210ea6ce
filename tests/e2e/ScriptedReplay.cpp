// Writes the replay of a scripted game for the end-to-end checks, so that a check of the rules
// can watch a game whose outcome no load can change. The game is the first of the scripted
// hand's games at sixty frames a second that catches a bonus and ends within `longest` seconds.
//
// A replay names the build that made it, and the game refuses any other. This program links the
// very object code of the game's world (zorvane_core), so its games re-run bit for bit in the
// game; it stamps the replay with the game binary's build id, given on the command line, and
// `zorvane --verify` then proves the claim before a check relies on it.
//
// Usage: scripted_replay OUT_FILE BUILD_ID
// Prints "score N", "seconds S" and "frames F", one a line.
#include "replay/ReplayGames.h"

#include "files/Files.h"
#include "replay/ReplayFile.h"

#include <cstdio>

namespace {
constexpr double longest = 30;    // seconds of play at the most: the check watches it whole
constexpr uint32_t firstSeed = 1; // the search starts here and goes up
constexpr uint32_t lastSeed = 500;
} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scripted_replay OUT_FILE BUILD_ID\n");
        return 2;
    }
    for (uint32_t seed = firstSeed; seed <= lastSeed; ++seed) {
        const std::optional<Recording> game =
            playScriptedGame(seed, seed, longest / 2, StepPattern::Steady60);
        if (!game || game->finalScore <= 0 || playingSeconds(*game) > longest) {
            continue;
        }
        const BuildIdentity build{currentBuild().version, argv[2]};
        const std::string problem = writeFileWhole(argv[1], encodeReplay(*game, build));
        if (!problem.empty()) {
            std::fprintf(stderr, "scripted_replay: %s\n", problem.c_str());
            return 1;
        }
        std::printf("score %d\nseconds %.3f\nframes %u\n", game->finalScore, playingSeconds(*game),
                    game->frameCount());
        return 0;
    }
    std::fprintf(stderr,
                 "scripted_replay: no scripted game of seeds %u to %u scored and ended "
                 "within %.0f s\n",
                 firstSeed, lastSeed, longest);
    return 1;
}
