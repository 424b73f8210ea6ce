#include "app/ScoreKeeper.h"

#include "play/InkMeter.h"
#include "play/WorldState.h"
#include "replay/Recorder.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"
#include "text/Score.h"

#include <cstdio>
#include <ctime>

namespace {
constexpr int bestListed = 10;
// A game-over frame takes the table's lock only when it is free at once.
constexpr int frameLockWaitMs = 0;
} // namespace

ScoreKeeper* ScoreKeeper::instance() {
    static ScoreKeeper* keeper = new ScoreKeeper();
    return keeper;
}

void ScoreKeeper::playStarted() {
    playStart = Clock::now();
}

void ScoreKeeper::gameEnded(Clock::time_point now) {
    if (!recorded && !pending) {
        game = FinishedGame();
        game.score = world.points;
        game.endedAt = static_cast<int64_t>(std::time(nullptr));
        game.seconds = std::chrono::duration<double>(now - playStart).count();
        game.ink = inkMeter.totalInk;
        // The game's recording goes into the table with its row, once a re-run has shown that
        // it reaches the very state the game ended in; one that does not is left out.
        if (recorder.finished) {
            const VerifyOutcome check = verifyAside(recorder.game);
            if (check.matches) {
                game.replay = encodeReplay(recorder.game);
            } else {
                std::fprintf(stderr,
                             "zorvane: the game's replay does not re-run to its end (frame %u: "
                             "%s); the game is kept without it\n",
                             check.frame, check.what.c_str());
            }
        }
        pending = true;
        firstTry = now;
        nextTry = now;
    }
    if (pending && now >= nextTry) {
        tryToKeep(now);
    }
}

void ScoreKeeper::tryToKeep(Clock::time_point now) {
    const std::string path = scoreTablePathFromEnvironment();
    const RecordResult result = recordGame(path, game, frameLockWaitMs);
    if (result.earlierKnown) {
        standing =
            standingAfter(game.score, result.earlierKnown, result.hadEarlier, result.earlierBest);
    }
    if (result.busy && now - firstTry < keepTrying) {
        nextTry = now + retryEvery;
        return;
    }
    pending = false;
    recorded = true;
    if (result.busy) {
        const long seconds =
            static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(keepTrying).count());
        std::fprintf(stderr,
                     "zorvane: the game was not kept: %s stayed locked by another program for "
                     "%ld s\n",
                     path.c_str(), seconds);
    } else if (!result.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", result.problem.c_str());
    }
}

namespace {
// What --scores says of each listed game's kept replay: "checked" when it re-runs here to the
// state its game ended in, "other build" when another build's rules or arithmetic must re-run
// it, "differs" or "damaged" when it does not re-run or cannot be read. Empty for a game whose
// replay is not kept.
std::vector<std::string> replayMarks(const std::string& path, size_t listed) {
    std::vector<std::string> marks(listed);
    const KeptReplays kept = keptReplays(path, 0);
    for (const RankedReplay& ranked : kept.games) {
        const size_t at = static_cast<size_t>(ranked.rank - 1);
        if (at >= listed) {
            continue;
        }
        const std::vector<uint8_t>& bytes = ranked.game.replay;
        const DecodedReplay replay = decodeReplay(bytes.data(), bytes.size());
        if (replay.otherBuild) {
            marks[at] = "other build";
        } else if (!replay.ok) {
            marks[at] = "damaged";
        } else {
            marks[at] = verifyRecording(replay.recording).matches ? "checked" : "differs";
        }
    }
    return marks;
}
} // namespace

int printBestScores() {
    const std::string path = scoreTablePathFromEnvironment();
    const BestGames best = bestGames(path, bestListed);
    if (!best.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", best.problem.c_str());
    }
    std::fputs(formatBestGames(best.games, replayMarks(path, best.games.size())).c_str(), stdout);
    return best.problem.empty() ? 0 : 1;
}
