// Records the scripted golden replays: games of the soak's hand with frame steps jittered
// from 0 to 120 ms, over a few seeds, written to FOLDER as scripted-SEED.zrp. Run by
// `make golden-replays` when the world's behaviour changes on purpose; the game played with
// real X input is recorded beside them by record-real-game.
//
// Usage: record_goldens FOLDER
#include "files/Files.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayGames.h"

#include <cstdio>
#include <string>

namespace {
// Each game's seed, its hand's seed and how long the hand defends before it rests and lets an
// enemy through. Between them a bonus is caught, ropes reach their longest and thin away, and
// the ink brings enemies.
struct ScriptedGolden {
    uint32_t seed;
    unsigned hand;
    double defendSeconds;
};
constexpr ScriptedGolden games[] = {
    {11, 11, 30},
    {23, 23, 45},
    {57, 57, 60},
};
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_goldens FOLDER\n");
        return 2;
    }
    for (const ScriptedGolden& golden : games) {
        const std::optional<Recording> game =
            playScriptedGame(golden.seed, golden.hand, golden.defendSeconds, StepPattern::Jittered);
        if (!game) {
            std::fprintf(stderr, "record_goldens: seed %u: no enemy ended the game\n", golden.seed);
            return 1;
        }
        const std::string path =
            std::string(argv[1]) + "/scripted-" + std::to_string(golden.seed) + ".zrp";
        const std::string problem = writeFileWhole(path, encodeReplay(*game));
        if (!problem.empty()) {
            std::fprintf(stderr, "record_goldens: %s\n", problem.c_str());
            return 1;
        }
        std::printf("%s: score %d, %.1f s, %u frames\n", path.c_str(), game->points,
                    playingSeconds(*game), game->frameCount());
    }
    return 0;
}
