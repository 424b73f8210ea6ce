#include "app/ScoreKeeper.h"

#include "play/InkMeter.h"
#include "scores/ScoreTable.h"

#include <cstdio>
#include <ctime>

namespace {
constexpr int bestListed = 10;
} // namespace

ScoreKeeper* ScoreKeeper::instance() {
    static ScoreKeeper* keeper = new ScoreKeeper();
    return keeper;
}

void ScoreKeeper::playStarted() {
    playStart = std::chrono::steady_clock::now();
}

void ScoreKeeper::gameEnded() {
    if (recorded) {
        return;
    }
    recorded = true;

    FinishedGame game;
    game.score = Score::instance()->points;
    game.endedAt = static_cast<int64_t>(std::time(nullptr));
    game.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
    game.ink = inkMeter.totalInk;

    const RecordResult result = recordGame(scoreTablePathFromEnvironment(), game);
    if (!result.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", result.problem.c_str());
    }
    standing =
        standingAfter(game.score, result.earlierKnown, result.hadEarlier, result.earlierBest);
}

int printBestScores() {
    const BestGames best = bestGames(scoreTablePathFromEnvironment(), bestListed);
    if (!best.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", best.problem.c_str());
    }
    std::fputs(formatBestGames(best.games).c_str(), stdout);
    return best.problem.empty() ? 0 : 1;
}
