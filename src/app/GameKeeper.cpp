#include "app/GameKeeper.h"

#include "app/Activity.h"
#include "files/FreshStart.h"
#include "play/WorldState.h"
#include "replay/Recorder.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>

namespace {
// A game-over frame takes the history's lock only when it is free at once.
constexpr int frameLockWaitMs = 0;
} // namespace

GameKeeper* GameKeeper::instance() {
    static GameKeeper* keeper = new GameKeeper();
    static const FreshStart freshStart([] { *keeper = GameKeeper(); });
    return keeper;
}

void GameKeeper::playStarted() {
    playStart = Clock::now();
}

void GameKeeper::gameEnded(const World& world, Clock::time_point now) {
    const Activity keeping("keeping the finished game");
    if (!done && !pending) {
        game = FinishedGame();
        game.points = world.points;
        game.endedAt = static_cast<int64_t>(std::time(nullptr));
        // The seconds of play are the world's steps, which stop while the window is hidden;
        // without a recording, the time since the press that began play.
        game.seconds = recorder.finished ? static_cast<double>(recorder.game.playedMs()) * 0.001
                                         : std::chrono::duration<double>(now - playStart).count();
        game.ink = world.inkMeter.totalInk;
        // The game's recording is kept with its row, once a re-run has shown that it reaches
        // the very state the game ended in; one that does not is left out.
        replayOutOfMemory = false;
        if (recorder.finished) {
            try {
                const VerifyOutcome check = verifyRecording(recorder.game);
                if (check.matches) {
                    game.replay = encodeReplay(recorder.game);
                } else {
                    std::fprintf(stderr,
                                 "zorvane: the game's replay does not re-run to its end (frame "
                                 "%u: %s); the game is kept without it\n",
                                 check.frame, check.what.c_str());
                }
            } catch (const std::bad_alloc&) {
                // The re-run, in a world of its own, doubles a game's allocations: memory that
                // runs short there costs the recording, not the game. Said once the game is
                // kept; when keeping fails too, that failure is the one line.
                game.replay.clear();
                replayOutOfMemory = true;
            }
        }
        pending = true;
        firstTry = now;
        nextTry = now;
    }
    if (pending && now >= nextTry) {
        keepOrRetry(now, frameLockWaitMs);
    }
}

void GameKeeper::windowClosing(const World& world, Clock::time_point now) {
    const Activity keeping("keeping the finished game");
    // A game that ended a moment before the close, before a game-over frame took it.
    if (!done && !pending && world.gameState == GameOver) {
        gameEnded(world, now);
    }
    if (!pending) {
        return;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(keepTrying - (now - firstTry));
    // At least one try, without waiting when the time is up; then this try is the last.
    firstTry = now - keepTrying;
    keepOrRetry(now, static_cast<int>(std::max<long long>(0, left.count())));
}

void GameKeeper::keepOrRetry(Clock::time_point now, int lockWaitMs) {
    const std::string path = historyPathFromEnvironment();
    const KeepResult result = keepGame(path, game, lockWaitMs);
    if (result.earlier.known) {
        standing = standingAfter(game.points, result.earlier);
    }
    if (result.busy && now - firstTry < keepTrying) {
        nextTry = now + retryEvery;
        return;
    }
    pending = false;
    done = true;
    if (result.busy) {
        const long seconds =
            static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(keepTrying).count());
        std::fprintf(stderr,
                     "zorvane: the game was not kept: %s stayed locked by another program for "
                     "%ld s\n",
                     path.c_str(), seconds);
    } else if (!result.problem.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", result.problem.c_str());
    } else if (replayOutOfMemory) {
        std::fprintf(stderr, "zorvane: out of memory while checking the game's replay; the game "
                             "was kept without it\n");
    }
}
