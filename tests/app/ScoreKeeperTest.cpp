#include "app/ScoreKeeper.h"
#include "play/InkMeter.h"
#include "scores/ScoreTable.h"
#include "text/Score.h"

#include <filesystem>
#include <gtest/gtest.h>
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
    keeper->playStarted();
    Score::instance()->points = points;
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

} // namespace
