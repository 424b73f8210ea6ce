// The program's end after a failure that main has said in its one line.
#include "app/Program.h"
#include "app/Callbacks.h"
#include "app/GameKeeper.h"
#include "app/LiveWorld.h"
#include "play/GameState.h"
#include "play/WorldState.h"
#include "replay/Recorder.h"
#include "support/AllocationCounter.h"
#include "support/FreshFolder.h"
#include "support/GlWindow.h"
#include "support/ShortGame.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Memory ran out in the game-over frame, while the finished game's replay was re-run, and main
// has said so. GLUT still holds the window, and at exit it would close it and call the game
// back to keep the finished game, with memory still short: that second failure has no one to
// catch it, and the game aborted with a second line. The game ends at its one line instead,
// and nothing of the game runs after it: no history is written.
TEST(Program, AFailureSaidEndsTheGameThereThoughAFinishedGameWaits) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string home = freshFolder("failure-end");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const char* const line = "zorvane: out of memory while keeping the finished game\n";

    EXPECT_EXIT(
        {
            ensureGlWindow();
            glutCloseFunc(closeCallback);
            recorder.game = shortGame();
            recorder.finished = true;
            GameKeeper* keeper = GameKeeper::instance();
            keeper->done = false;
            keeper->pending = false;
            if (liveWorld().gameState != GameOver) {
                std::fputs("the short game did not end\n", stderr);
                std::exit(2);
            }
            failNewFrom(1);
            std::fputs(line, stderr);
            endAfterFailure();
        },
        testing::ExitedWithCode(1), std::string("^") + line + "$");
    EXPECT_FALSE(std::filesystem::exists(home + "/zorvane"));
}

} // namespace
