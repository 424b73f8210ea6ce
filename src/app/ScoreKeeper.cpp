/*
 * Takes down a finished game once and tries to write it to the score table until it is kept, fails
 * or runs out of time. gameEnded is driven by repeated calls: the first fills in the game, and
 * later ones retry when nextTry is due. pending marks a game still waiting to be written, and
 * recorded ends the work for good.
 */
#include "app/ScoreKeeper.h"

#include "play/InkMeter.h"
#include "play/WorldState.h"
#include "replay/Recorder.h"
#include "replay/ReplayFile.h"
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
    // Score, end time and length are fixed here once, so waiting for the lock doesn't lengthen the
    // game.
    if (!recorded && !pending) {
        game = FinishedGame();
        game.score = world.points;
        game.endedAt = static_cast<int64_t>(std::time(nullptr));
        game.seconds = std::chrono::duration<double>(now - playStart).count();
        game.ink = inkMeter.totalInk;
        // The game's recording goes into the table with its row.
        if (recorder.finished) {
            game.replay = encodeReplay(recorder.game);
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
    // Set even when this try did not keep the game, so the standing can be shown while retries go
    // on.
    if (result.earlierKnown) {
        standing =
            standingAfter(game.score, result.earlierKnown, result.hadEarlier, result.earlierBest);
    }
    // Only a busy table is retried; any other failure falls through and is final.
    if (result.busy && now - firstTry < keepTrying) {
        nextTry = now + retryEvery;
        return;
    }
    pending = false;
    recorded = true;
    // Still busy here means the keepTrying period has run out.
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

int printBestScores() {
    const BestGames best = bestGames(scoreTablePathFromEnvironment(), bestListed);
    if (!best.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", best.problem.c_str());
    }
    std::fputs(formatBestGames(best.games).c_str(), stdout);
    return best.problem.empty() ? 0 : 1;
}
