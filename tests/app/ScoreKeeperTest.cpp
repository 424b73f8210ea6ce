#include "app/ScoreKeeper.h"
#include "play/InkMeter.h"
#include "scores/ScoreTable.h"
#include "support/FaultyVfs.h"
#include "text/Score.h"

#include "play/WorldState.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace {

std::string freshDataHome(const std::string& name) {
    const std::string dir = std::string(ZORVANE_TEST_TMP) + "/keeper-" + name;
    std::filesystem::remove_all(dir);
    return dir;
}

// One finished game as the game-over frame sees it.
void finishGame(int32_t points, float ropeLength) {
    ScoreKeeper* keeper = ScoreKeeper::instance();
    keeper->recorded = false;
    keeper->pending = false;
    keeper->playStarted();
    world.points = points;
    inkMeter = InkMeter();
    inkMeter.add(ropeLength);
    inkMeter.add(ropeLength);
    keeper->gameEnded();
}

TEST(ScoreKeeper, KeepsEachGameOnceAndTellsItsStanding) {
    const std::string home = freshDataHome("standing");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    ScoreKeeper* keeper = ScoreKeeper::instance();

    testing::internal::CaptureStderr();
    finishGame(400, 100);
    EXPECT_TRUE(keeper->standing.known);
    EXPECT_TRUE(keeper->standing.newBest);
    keeper->gameEnded(); // the game-over frames after the first keep nothing more

    finishGame(200, 30);
    EXPECT_TRUE(keeper->standing.known);
    EXPECT_FALSE(keeper->standing.newBest);
    EXPECT_EQ(keeper->standing.best, 400);

    finishGame(600, 30);
    EXPECT_TRUE(keeper->standing.newBest);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const BestGames best = bestGames(home + "/zorvane/scores.db", 10);
    ASSERT_EQ(best.games.size(), 3u);
    EXPECT_EQ(best.games[0].score, 600);
    EXPECT_EQ(best.games[1].score, 400);
    EXPECT_DOUBLE_EQ(best.games[1].ink, 200); // every rope, past the meter's wrap at 150
    EXPECT_EQ(best.games[2].score, 200);
    for (const FinishedGame& game : best.games) {
        EXPECT_GE(game.seconds, 0);
        EXPECT_LT(game.seconds, 60);
        EXPECT_GT(game.endedAt, 1700000000);
    }
}

TEST(ScoreKeeper, WithNoPlaceForTheTableSaysOneLineAndShowsNoStanding) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    testing::internal::CaptureStderr();
    finishGame(400, 10);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "zorvane: no place for the score table: neither XDG_DATA_HOME nor HOME is "
                    "set\n");
    EXPECT_FALSE(ScoreKeeper::instance()->standing.known);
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
        ScoreKeeper* keeper = ScoreKeeper::instance();
        keeper->recorded = false;
        keeper->pending = false;
        world.points = points;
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
TEST(ScoreKeeper, ALockedTableHoldsUpNoFrameAndTheGameIsKeptLater) {
    LockedTable table("locked", 200);
    ScoreKeeper* keeper = ScoreKeeper::instance();
    takeSleepCount();
    const ScoreKeeper::Clock::time_point start = ScoreKeeper::Clock::now();
    for (int frame = 0; frame < 50; ++frame) {
        keeper->gameEnded(start + frame * std::chrono::milliseconds(16));
    }
    EXPECT_EQ(takeSleepCount(), 0);
    EXPECT_TRUE(keeper->pending);
    EXPECT_FALSE(keeper->recorded);
    EXPECT_TRUE(keeper->standing.known);
    EXPECT_FALSE(keeper->standing.newBest);
    EXPECT_EQ(keeper->standing.best, 400);

    table.release();
    keeper->gameEnded(start + std::chrono::seconds(3));
    useRealFileLayer();
    EXPECT_FALSE(keeper->pending);
    EXPECT_TRUE(keeper->recorded);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bestGames(table.path, 10).games.size(), 2u);
}

// A table that stays locked past the keeper's patience: the game is given up with one line, and
// the frames after it try nothing more.
TEST(ScoreKeeper, AGameTheTableNeverTakesSaysSoInOneLine) {
    LockedTable table("locked-long", 600);
    ScoreKeeper* keeper = ScoreKeeper::instance();
    const ScoreKeeper::Clock::time_point start = ScoreKeeper::Clock::now();
    keeper->gameEnded(start);
    keeper->gameEnded(start + ScoreKeeper::keepTrying / 2);
    EXPECT_TRUE(keeper->pending);
    EXPECT_TRUE(keeper->standing.newBest);
    keeper->gameEnded(start + ScoreKeeper::keepTrying + std::chrono::milliseconds(1));
    EXPECT_FALSE(keeper->pending);
    EXPECT_TRUE(keeper->recorded);
    table.release();
    keeper->gameEnded(start + ScoreKeeper::keepTrying * 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zorvane: the game was not kept: " + table.path +
                  " stayed locked by another program for 10 s\n");
    EXPECT_EQ(bestGames(table.path, 10).games.size(), 1u);
}

} // namespace
