// --verify and --export on real files and a real game history: the exit status tells a game
// that matches (0), one that differs (1) and an input that cannot be read (2).
#include "app/KeptGameCommands.h"
#include "history/HistoryRows.h"
#include "play/Arithmetic.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"
#include "support/CommandLineAnswer.h"
#include "support/ShortGame.h"

#include "app/Mouse.h"
#include "play/GameState.h"
#include "play/WorldReset.h"
#include "replay/Recorder.h"

#include <GL/freeglut.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

int run(std::vector<std::string> args) {
    const Answer a = answer(std::move(args));
    EXPECT_TRUE(a.status.has_value());
    return a.status.value_or(-1);
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(KeptGameCommands, VerifyAndExportAnswerWithTheirStatus) {
    const std::string dir = ZORVANE_TEST_TMP "/replay-commands";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);

    const Recording game = shortGame();
    const std::vector<uint8_t> bytes = encodeReplay(game);
    writeBytes(dir + "/good.zrp", bytes);
    Recording changed = game;
    changed.finalScore += 200;
    writeBytes(dir + "/changed.zrp", encodeReplay(changed));
    writeBytes(dir + "/cut.zrp", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30));

    FinishedGame kept;
    kept.score = game.finalScore;
    kept.endedAt = 1700000000;
    kept.replay = bytes;
    ASSERT_TRUE(keepGame(historyPathFromEnvironment(), kept).kept);

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--verify", dir + "/good.zrp"}, 0},
        {{"--verify", dir + "/changed.zrp"}, 1},
        {{"--verify", dir + "/cut.zrp"}, 2},
        {{"--verify", dir + "/none.zrp"}, 2},
        {{"--verify", "1"}, 0},
        {{"--verify"}, 0}, // every kept game
        {{"--verify", "2"}, 2},
        {{"--export", "1", dir + "/exported.zrp"}, 0},
        {{"--export", "1", dir + "/no-folder/exported.zrp"}, 1},
        {{"--export", "7", dir + "/seven.zrp"}, 2},
        {{"--export", "1"}, 2},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) {
            name += arg + " ";
        }
        SCOPED_TRACE(name);
        EXPECT_EQ(run(c.args), c.status);
    }
    std::ifstream in(dir + "/exported.zrp", std::ios::binary);
    const std::vector<uint8_t> exported((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    EXPECT_EQ(exported, bytes);
    EXPECT_FALSE(std::filesystem::exists(dir + "/seven.zrp"));
}

// A kept game played by other rules is listed by `--verify all` as made by another build, with
// its score, and leaves the status as the other games make it; named alone, it is refused.
TEST(KeptGameCommands, AKeptGameOfOtherRulesIsListedNotFailed) {
    const std::string dir = ZORVANE_TEST_TMP "/replay-commands-other-rules";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);

    const Recording game = shortGame();
    BuildIdentity later = currentBuild();
    later.rules += 1;
    later.version = "9.9.9";
    // Both score what the replay says; ours ended first, so it ranks first.
    FinishedGame ours;
    ours.score = game.finalScore;
    ours.endedAt = 1700000000;
    ours.replay = encodeReplay(game);
    FinishedGame theirs = ours;
    theirs.endedAt = 1700000100;
    theirs.replay = encodeReplay(game, later);
    ASSERT_TRUE(keepGame(historyPathFromEnvironment(), ours).kept);
    ASSERT_TRUE(keepGame(historyPathFromEnvironment(), theirs).kept);

    const Answer all = answer({"--verify", "all"});
    EXPECT_EQ(all.status, 0);
    const std::string score = std::to_string(game.finalScore);
    EXPECT_EQ(all.out, "rank 1: score " + score + ": ok\nrank 2: score " + score +
                           ": made by another build, not re-run: made with rules " +
                           std::to_string(later.rules) + " arithmetic " +
                           fingerprintText(later.arithmetic) + " (zorvane 9.9.9 build " +
                           later.buildId + "), this build has rules " +
                           std::to_string(currentBuild().rules) + " arithmetic " +
                           fingerprintText(currentBuild().arithmetic) +
                           "; a replay re-runs only with its own rules and arithmetic\n");
    EXPECT_EQ(all.err, "");

    // --scores re-runs each kept replay: ours is checked, theirs is another build's.
    const Answer scores = answer({"--scores"});
    EXPECT_EQ(scores.status, 0);
    const std::string& listed = scores.out;
    EXPECT_NE(listed.find("  checked\n   2 "), std::string::npos) << listed;
    ASSERT_GE(listed.size(), 14u);
    EXPECT_EQ(listed.substr(listed.size() - 14), "  other build\n") << listed;

    // Its line goes to the process's standard error.
    const Answer alone = answer({"--verify", "2"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.out, "");
}

} // namespace

TEST(KeptGameCommands, ScoresPrintsRankScoreDateSecondsInkAndWhetherAReplayIsKept) {
    FinishedGame withReplay;
    withReplay.score = 1400;
    withReplay.endedAt = 1781587856;
    withReplay.seconds = 63.25;
    withReplay.ink = 812.4;
    withReplay.hasReplay = true;
    FinishedGame without;
    without.score = 200;
    without.seconds = 5;
    const std::string text = formatBestGames({withReplay, without});
    EXPECT_EQ(text, "Rank   Score  Ended (UTC)          Seconds     Ink  Replay\n"
                    "   1    1400  2026-06-16 05:30:56     63.2     812  yes\n"
                    "   2     200  1970-01-01 00:00:00      5.0       0\n");
    EXPECT_EQ(formatBestGames({}), "No games kept yet.\n");
    // What the caller knows of a kept replay takes the place of "yes".
    EXPECT_EQ(formatBestGames({withReplay, withReplay}, {"checked", ""}),
              "Rank   Score  Ended (UTC)          Seconds     Ink  Replay\n"
              "   1    1400  2026-06-16 05:30:56     63.2     812  checked\n"
              "   2    1400  2026-06-16 05:30:56     63.2     812  yes\n");
}
