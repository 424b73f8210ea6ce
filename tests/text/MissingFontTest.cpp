// The real game binary started where its font cannot be loaded, or where FreeType fails on one
// of its glyphs: start-up must end with status 1 and one line on standard error that says what
// failed and which file, and nothing else.
#include "support/TgaFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct GameRun {
    int status = -1;
    std::string out, err;
};

// Runs the game in `folder` with its outputs captured, under the test's X display, with the
// environment assignments given. A game still running after a minute is killed: a hang then
// shows as the timeout's status 124.
GameRun runGameIn(const std::string& folder, const std::string& environment = "") {
    const std::string command = "cd '" + folder + "' && " + environment +
                                " SDL_AUDIODRIVER=dummy timeout -k 10 60 '" ZORVANE_GAME_DIR
                                "/zorvane' >stdout.txt 2>stderr.txt </dev/null";
    GameRun run;
    run.status = std::system(command.c_str());
    run.out = readWholeFile(folder + "/stdout.txt");
    run.err = readWholeFile(folder + "/stderr.txt");
    return run;
}

std::string freshFolder(const char* name) {
    std::string pattern = std::string(ZORVANE_TEST_TMP) + "/" + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data());
}

TEST(MissingFont, StartUpEndsWithStatusOneAndOneLineNamingTheFile) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
    struct Case {
        const char* name;
        const char* fontFileContents; // nullptr: no fonts/ folder at all
    };
    // The working folder is the game's data folder because it holds images/; without it the
    // game would take its data from the folder of the executable.
    const Case cases[] = {{"no fonts folder", nullptr},
                          {"a font file that is not a font", "not a TrueType font\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = freshFolder("missing-font");
        std::filesystem::create_directory(folder + "/images");
        if (c.fontFileContents != nullptr) {
            ASSERT_EQ(system(("mkdir '" + folder + "/fonts'").c_str()), 0);
            std::ofstream(folder + "/fonts/Cookies.ttf") << c.fontFileContents;
        }

        const GameRun run = runGameIn(folder);
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal, status " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 1);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find("FT_New_Face failed"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("./fonts/Cookies.ttf"), std::string::npos) << run.err;
    }
}

TEST(MissingFont, AGlyphFreeTypeFailsToRenderEndsStartUpTheSameWay) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
    const std::string folder = freshFolder("glyph-failure");
    std::filesystem::create_directory(folder + "/fonts");
    std::filesystem::copy_file(ZORVANE_GAME_DIR "/fonts/Cookies.ttf",
                               folder + "/fonts/Cookies.ttf");

    // The conversion of 'A' fails inside FreeType. A sanitized game accepts the preloaded
    // library ahead of its runtime.
    const GameRun run = runGameIn(folder, "LD_PRELOAD='" ZORVANE_FAILING_GLYPH_PRELOAD
                                          "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                                          "verify_asan_link_order=0\"");
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal, status " << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zorvane: FT_Glyph_To_Bitmap failed: ./fonts/Cookies.ttf\n");
}

} // namespace
