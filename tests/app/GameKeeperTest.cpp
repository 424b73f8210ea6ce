#include "app/GameKeeper.h"
#include "app/LiveWorld.h"
#include "history/HistoryRows.h"
#include "play/InkMeter.h"
#include "replay/Recorder.h"
#include "replay/ReplayFile.h"
#include "support/AllocationCounter.h"
#include "support/FaultyVfs.h"
#include "support/FreshFolder.h"
#include "support/ShortGame.h"
#include "text/Score.h"

#include "play/WorldState.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace {

// A data home not made yet, in a fresh folder of its own: the keeper makes it.
std::string freshDataHome(const std::string& name) {
    return freshFolder("keeper-" + name) + "/data";
}

// One finished game as the game-over frame sees it.
void finishGame(int32_t points, float ropeLength) {
    GameKeeper* keeper = GameKeeper::instance();
    keeper->done = false;
    keeper->pending = false;
    keeper->playStarted();
    liveWorld().points = points;
    liveWorld().inkMeter = InkMeter();
    liveWorld().inkMeter.add(ropeLength);
    liveWorld().inkMeter.add(ropeLength);
    keeper->gameEnded(liveWorld());
}

TEST(GameKeeper, KeepsEachGameOnceAndTellsItsStanding) {
    const std::string home = freshDataHome("standing");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    GameKeeper* keeper = GameKeeper::instance();

    testing::internal::CaptureStderr();
    finishGame(400, 100);
    EXPECT_TRUE(keeper->standing.known);
    EXPECT_TRUE(keeper->standing.newBest);
    keeper->gameEnded(liveWorld()); // the game-over frames after the first keep nothing more

    finishGame(200, 30);
    EXPECT_TRUE(keeper->standing.known);
    EXPECT_FALSE(keeper->standing.newBest);
    EXPECT_EQ(keeper->standing.best, 400);

    finishGame(600, 30);
    EXPECT_TRUE(keeper->standing.newBest);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const BestGames best = bestGames(home + "/zorvane/scores.db", 10);
    ASSERT_EQ(best.games.size(), 3u);
    EXPECT_EQ(best.games[0].points, 600);
    EXPECT_EQ(best.games[1].points, 400);
    EXPECT_DOUBLE_EQ(best.games[1].ink, 200); // every rope, past the meter's wrap at 150
    EXPECT_EQ(best.games[2].points, 200);
    for (const FinishedGame& game : best.games) {
        EXPECT_GE(game.seconds, 0);
        EXPECT_LT(game.seconds, 60);
        EXPECT_GT(game.endedAt, 1700000000);
    }
}

// The finished game's recording is re-run before it is kept: one that reaches the game's end is
// kept with the row; one that does not leaves the row without it, with one line saying so. The
// re-run leaves the world as the game ended it.
TEST(GameKeeper, KeepsAReplayOnlyWhenItReRunsToTheGamesEnd) {
    const std::string home = freshDataHome("checked-replay");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::string path = home + "/zorvane/scores.db";
    const Recording game = shortGame();
    Recording astray = game;
    astray.stepsMs[2] += 1; // one frame a millisecond longer: the balls end elsewhere
    GameKeeper* keeper = GameKeeper::instance();

    const Recording* const played_games[] = {&game, &astray};
    for (const Recording* played : played_games) {
        recorder.game = *played;
        recorder.finished = true;
        keeper->done = false;
        keeper->pending = false;
        const uint64_t ended = worldStateHash(liveWorld());
        testing::internal::CaptureStderr();
        keeper->gameEnded(liveWorld());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(worldStateHash(liveWorld()), ended);
        EXPECT_EQ(liveWorld().points, game.points);
        if (played == &game) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(
                said.rfind("zorvane: the game's replay does not re-run to its end (frame ", 0), 0u)
                << said;
            EXPECT_NE(said.find("); the game is kept without it\n"), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
        }
    }
    recorder.clear();

    const BestGames best = bestGames(path, 10);
    ASSERT_EQ(best.games.size(), 2u); // both rows are kept
    EXPECT_TRUE(best.games[0].hasReplay);
    EXPECT_FALSE(best.games[1].hasReplay);
    const KeptReplays kept = keptReplays(path, 0);
    ASSERT_EQ(kept.games.size(), 1u);
    EXPECT_EQ(kept.games[0].game.replay, encodeReplay(game));
}

// Memory runs short at each allocation of ours in the game-over frame's keeping in turn, once:
// in the recording's re-run the game is kept without it, and one line says so once it is; in
// the keeping itself std::bad_alloc leaves for main to say, nothing said here, and the history
// holds the game only when it was written before. Never more than one line, never a row with a
// recording that was not re-run.
TEST(GameKeeper, MemoryShortOnceAtTheGamesEndCostsItsRecordingAtMost) {
    const Recording game = shortGame();
    GameKeeper* keeper = GameKeeper::instance();
    const std::string leftOut =
        "zorvane: out of memory while checking the game's replay; the game was kept without it\n";
    int keptWithout = 0;
    int leftForMain = 0;
    int saidNotKept = 0;
    bool reachedTheEnd = false;
    for (uint64_t n = 1; !reachedTheEnd; ++n) {
        SCOPED_TRACE("operator new " + std::to_string(n) + " of the keeping fails");
        const std::string home = freshDataHome("memory-short");
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        const std::string path = home + "/zorvane/scores.db";
        recorder.game = game;
        recorder.finished = true;
        keeper->done = false;
        keeper->pending = false;
        testing::internal::CaptureStderr();
        bool threw = false;
        failNewNumber(n);
        try {
            keeper->gameEnded(liveWorld());
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        reachedTheEnd = newsSinceFailingSet() < n;
        failNewNumber(0);
        const std::string said = testing::internal::GetCapturedStderr();
        recorder.clear();
        if (threw) {
            ++leftForMain;
            EXPECT_EQ(said, "");
            // Memory that runs short after the commit leaves the game kept all the same.
            if (std::filesystem::exists(path)) {
                const BestGames best = bestGames(path, 10);
                EXPECT_LE(best.games.size(), 1u);
                for (const FinishedGame& kept : best.games) {
                    EXPECT_EQ(kept.points, game.points);
                }
            }
            continue;
        }
        const BestGames best = bestGames(path, 10);
        if (best.games.empty()) {
            // Memory short inside SQLite's own calls is its out-of-memory: the game goes
            // unkept, said in one line, and play goes on.
            ++saidNotKept;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find("out of memory"), std::string::npos) << said;
            continue;
        }
        ASSERT_EQ(best.games.size(), 1u) << said << best.problem;
        EXPECT_EQ(best.games[0].points, game.points);
        if (said == leftOut) {
            ++keptWithout;
            EXPECT_FALSE(best.games[0].hasReplay);
        } else {
            EXPECT_EQ(said, "");
            ASSERT_TRUE(best.games[0].hasReplay);
            const KeptReplays kept = keptReplays(path, 0);
            ASSERT_EQ(kept.games.size(), 1u) << kept.problem;
            EXPECT_EQ(kept.games[0].game.replay, encodeReplay(game));
        }
    }
    // Every way was met: the re-run's allocations, the keeping's, and SQLite's calls into ours.
    EXPECT_GT(keptWithout, 0);
    EXPECT_GT(leftForMain, 0);
    EXPECT_GT(saidNotKept, 0);
}

// A game's seconds are the steps its world took: an hour in which its window waited hidden
// (the frame clock stopped, no step taken) is no play.
TEST(GameKeeper, SecondsAreTheTimeOfPlayNotOfTheWindowWaiting) {
    const std::string home = freshDataHome("seconds");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const Recording game = shortGame();
    ASSERT_GT(game.playedMs(), 1000u);
    GameKeeper* keeper = GameKeeper::instance();
    keeper->done = false;
    keeper->pending = false;
    keeper->playStarted();
    recorder.game = game;
    recorder.finished = true;
    keeper->gameEnded(liveWorld(), GameKeeper::Clock::now() + std::chrono::hours(1));
    recorder.clear();
    const BestGames best = bestGames(home + "/zorvane/scores.db", 10);
    ASSERT_EQ(best.games.size(), 1u);
    uint64_t steps = 0;
    for (const uint8_t step : game.stepsMs) {
        steps += step;
    }
    EXPECT_DOUBLE_EQ(best.games[0].seconds, static_cast<double>(steps) * 0.001);
}

TEST(GameKeeper, WithNoPlaceForTheTableSaysOneLineAndShowsNoStanding) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    testing::internal::CaptureStderr();
    finishGame(400, 10);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "zorvane: no place for the game history: neither XDG_DATA_HOME nor HOME is "
                    "set\n");
    EXPECT_FALSE(GameKeeper::instance()->standing.known);
}

// A table that holds one game of 400 points and whose write lock another program holds:
// BEGIN IMMEDIATE in its own connection, as the sqlite3 shell does. The keeper is ready for a
// new game of `points`, with standard error captured.
struct LockedTable {
    std::string path;
    sqlite3* other = nullptr;

    LockedTable(const std::string& name, int32_t points) {
        const std::string home = freshDataHome(name);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        path = home + "/zorvane/scores.db";
        finishGame(400, 10);
        EXPECT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        GameKeeper* keeper = GameKeeper::instance();
        keeper->done = false;
        keeper->pending = false;
        liveWorld().points = points;
        testing::internal::CaptureStderr();
    }
    LockedTable(const LockedTable&) = delete;
    LockedTable& operator=(const LockedTable&) = delete;
    ~LockedTable() { release(); }

    void release() {
        if (other != nullptr) {
            EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
            other = nullptr;
        }
    }
};

// Each game-over frame takes its turn without waiting on the lock (SQLite never sleeps for it),
// the standing shows from what can be read beside the lock, and the game is kept on the first
// frame after the lock goes.
TEST(GameKeeper, ALockedTableHoldsUpNoFrameAndTheGameIsKeptLater) {
    LockedTable table("locked", 200);
    GameKeeper* keeper = GameKeeper::instance();
    takeSleepCount();
    const GameKeeper::Clock::time_point start = GameKeeper::Clock::now();
    for (int frame = 0; frame < 50; ++frame) {
        keeper->gameEnded(liveWorld(), start + frame * std::chrono::milliseconds(16));
    }
    EXPECT_EQ(takeSleepCount(), 0);
    EXPECT_TRUE(keeper->pending);
    EXPECT_FALSE(keeper->done);
    EXPECT_TRUE(keeper->standing.known);
    EXPECT_FALSE(keeper->standing.newBest);
    EXPECT_EQ(keeper->standing.best, 400);

    table.release();
    keeper->gameEnded(liveWorld(), start + std::chrono::seconds(3));
    useRealFileLayer();
    EXPECT_FALSE(keeper->pending);
    EXPECT_TRUE(keeper->done);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bestGames(table.path, 10).games.size(), 2u);
}

// A table that stays locked past the keeper's patience: the game is given up with one line, and
// the frames after it try nothing more.
TEST(GameKeeper, AGameTheTableNeverTakesSaysSoInOneLine) {
    LockedTable table("locked-long", 600);
    GameKeeper* keeper = GameKeeper::instance();
    const GameKeeper::Clock::time_point start = GameKeeper::Clock::now();
    keeper->gameEnded(liveWorld(), start);
    keeper->gameEnded(liveWorld(), start + GameKeeper::keepTrying / 2);
    EXPECT_TRUE(keeper->pending);
    EXPECT_TRUE(keeper->standing.newBest);
    keeper->gameEnded(liveWorld(), start + GameKeeper::keepTrying + std::chrono::milliseconds(1));
    EXPECT_FALSE(keeper->pending);
    EXPECT_TRUE(keeper->done);
    table.release();
    keeper->gameEnded(liveWorld(), start + GameKeeper::keepTrying * 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zorvane: the game was not kept: " + table.path +
                  " stayed locked by another program for 10 s\n");
    EXPECT_EQ(bestGames(table.path, 10).games.size(), 1u);
}

// The window closes a second after the game-over screen showed, while another program holds
// the history: the close waits for it. Let go within the 10 s, the game is kept without a
// word; held past them, one line says it was not kept. Nothing ends in silence.
TEST(GameKeeper, ClosingTheWindowWaitsForTheHistoryThenKeepsOrSays) {
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go after 1 s" : "held past the 10 s");
        LockedTable table(letGo ? "close-let-go" : "close-held", 700);
        GameKeeper* keeper = GameKeeper::instance();
        const GameKeeper::Clock::time_point start = GameKeeper::Clock::now();
        keeper->gameEnded(liveWorld(), start);
        ASSERT_TRUE(keeper->pending);
        // Held past them: the close comes 9.5 s into the 10, and 0.5 s are left to wait.
        const GameKeeper::Clock::time_point closed =
            letGo ? start + std::chrono::seconds(1) : start + std::chrono::milliseconds(9500);
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::seconds(letGo ? 1 : 3));
            table.release();
        });
        const auto waitStarted = std::chrono::steady_clock::now();
        keeper->windowClosing(liveWorld(), closed);
        const auto waited = std::chrono::steady_clock::now() - waitStarted;
        other.join();
        EXPECT_FALSE(keeper->pending);
        EXPECT_TRUE(keeper->done);
        const std::string said = testing::internal::GetCapturedStderr();
        if (letGo) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(bestGames(table.path, 10).games.size(), 2u);
            EXPECT_GE(waited, std::chrono::milliseconds(900)); // it did wait for the lock
        } else {
            EXPECT_EQ(said, "zorvane: the game was not kept: " + table.path +
                                " stayed locked by another program for 10 s\n");
            EXPECT_EQ(bestGames(table.path, 10).games.size(), 1u);
        }
    }
}

// The window closes in the moment between the game's end and the first game-over frame: the
// close takes the finished game and keeps it.
TEST(GameKeeper, ClosingTheWindowAtTheEndKeepsTheGameNoFrameTook) {
    const std::string home = freshDataHome("close-at-end");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    GameKeeper* keeper = GameKeeper::instance();
    keeper->done = false;
    keeper->pending = false;
    liveWorld().points = 900;
    liveWorld().gameState = GameOver;
    testing::internal::CaptureStderr();
    keeper->windowClosing(liveWorld());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(keeper->done);
    const BestGames best = bestGames(home + "/zorvane/scores.db", 10);
    ASSERT_EQ(best.games.size(), 1u);
    EXPECT_EQ(best.games[0].points, 900);
}

} // namespace
