// --verify and --export on real files and a real game history: the exit status tells a game
// that matches (0), one that differs (1) and an input that cannot be read (2).
#include "app/KeptGameCommands.h"
#include "history/HistoryRows.h"
#include "play/Arithmetic.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"
#include "support/CommandLineAnswer.h"
#include "support/FreshFolder.h"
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
#include <sys/stat.h>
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
    const std::string dir = freshFolder("replay-commands");
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);

    const Recording game = shortGame();
    const std::vector<uint8_t> bytes = encodeReplay(game);
    writeBytes(dir + "/good.zrp", bytes);
    Recording changed = game;
    changed.points += 200;
    writeBytes(dir + "/changed.zrp", encodeReplay(changed));
    writeBytes(dir + "/cut.zrp", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30));

    FinishedGame kept;
    kept.points = game.points;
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
    const std::string dir = freshFolder("replay-commands-other-rules");
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);

    const Recording game = shortGame();
    BuildIdentity later = currentBuild();
    later.rules += 1;
    later.version = "9.9.9";
    // Both score what the replay says; ours ended first, so it ranks first.
    FinishedGame ours;
    ours.points = game.points;
    ours.endedAt = 1700000000;
    ours.replay = encodeReplay(game);
    FinishedGame theirs = ours;
    theirs.endedAt = 1700000100;
    theirs.replay = encodeReplay(game, later);
    ASSERT_TRUE(keepGame(historyPathFromEnvironment(), ours).kept);
    ASSERT_TRUE(keepGame(historyPathFromEnvironment(), theirs).kept);

    const Answer all = answer({"--verify", "all"});
    EXPECT_EQ(all.status, 0);
    const std::string score = std::to_string(game.points);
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

// A word of digits is a rank: rank 0 and ranks beyond the kept games say so in one line, and a
// file whose name is a number is read when given with its folder.
TEST(KeptGameCommands, RanksThatNameNoGameAndFilesNamedByNumbers) {
    const std::string dir = freshFolder("replay-commands-ranks");
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    const Recording game = shortGame();
    FinishedGame kept;
    kept.points = game.points;
    kept.endedAt = 1700000000;
    kept.replay = encodeReplay(game);
    ASSERT_TRUE(keepGame(historyPathFromEnvironment(), kept).kept);
    FinishedGame withoutReplay = kept;
    withoutReplay.replay.clear();
    withoutReplay.endedAt += 10;
    ASSERT_TRUE(keepGame(historyPathFromEnvironment(), withoutReplay).kept);

    const std::string here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    writeBytes("1", encodeReplay(game));
    writeBytes("3", encodeReplay(game));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    const std::string ok = ": score " + std::to_string(game.points) + ": ok\n";
    const auto none = [](const std::string& rank) {
        return "zorvane: no kept game of rank " + rank +
               " (a file whose name is a number is given as ./" + rank + ")\n";
    };
    const Case cases[] = {
        {{"--verify", "0"}, 2, "", none("0")},
        {{"--verify", "3"}, 2, "", none("3")},
        {{"--verify", "999999999999"}, 2, "", none("999999999999")},
        {{"--replay", "0"}, 2, "", none("0")},
        {{"--export", "999999999999", dir + "/out.zrp"}, 2, "", none("999999999999")},
        {{"--verify", "2"},
         2,
         "",
         "zorvane: the game of rank 2 is kept without its replay in " +
             historyPathFromEnvironment() + "\n"},
        {{"--verify", "1"}, 0, "rank 1" + ok, ""},
        {{"--verify", "./1"}, 0, "./1" + ok, ""},
        {{"--verify", "./3"}, 0, "./3" + ok, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // The commands' own lines go to the process's standard error.
        testing::internal::CaptureStderr();
        const Answer a = answer(c.args);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.out, c.out);
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.zrp"));
    std::filesystem::current_path(here);
}

// --export writes only over a regular file: a symbolic link, a FIFO, a directory or a device in
// the file's place stays as it was (as root too, /dev/full stays a device), with one line and
// status 1.
TEST(KeptGameCommands, ExportLeavesWhatIsNotARegularFile) {
    const std::string dir = freshFolder("replay-commands-export");
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    const Recording game = shortGame();
    FinishedGame kept;
    kept.points = game.points;
    kept.endedAt = 1700000000;
    kept.replay = encodeReplay(game);
    ASSERT_TRUE(keepGame(historyPathFromEnvironment(), kept).kept);
    writeBytes(dir + "/theirs", {'t'});
    std::filesystem::create_symlink(dir + "/theirs", dir + "/link.zrp");
    ASSERT_EQ(mkfifo((dir + "/fifo.zrp").c_str(), 0644), 0);
    std::filesystem::create_directory(dir + "/dir.zrp");
    namespace fs = std::filesystem;
    struct Case {
        std::string path;
        const char* what;
        fs::file_type type;
    };
    const Case cases[] = {
        {dir + "/link.zrp", "a symbolic link", fs::file_type::symlink},
        {dir + "/fifo.zrp", "a FIFO", fs::file_type::fifo},
        {dir + "/dir.zrp", "a directory", fs::file_type::directory},
        {"/dev/full", "a device", fs::file_type::character},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        const Answer a = answer({"--export", "1", c.path});
        EXPECT_EQ(a.status, 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "zorvane: " + c.path + ": is " + c.what +
                      ", not a regular file; it is left as it is and nothing is written\n");
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.type);
    }
    EXPECT_EQ(fs::file_size(dir + "/theirs"), 1u);
    // Over a regular file it writes the replay.
    EXPECT_EQ(run({"--export", "1", dir + "/theirs"}), 0);
    EXPECT_EQ(fs::file_size(dir + "/theirs"), kept.replay.size());
}

} // namespace

TEST(KeptGameCommands, ScoresPrintsRankScoreDateSecondsInkAndWhetherAReplayIsKept) {
    FinishedGame withReplay;
    withReplay.points = 1400;
    withReplay.endedAt = 1781587856;
    withReplay.seconds = 63.25;
    withReplay.ink = 812.4;
    withReplay.hasReplay = true;
    FinishedGame without;
    without.points = 200;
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
