// The real game binary started where its font cannot be loaded, or where FreeType runs out of
// memory on one of its glyphs: start-up must end with status 1 and one true line on standard
// error, and nothing else.
#include "support/FreshFolder.h"
#include "support/GameRun.h"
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

TEST(MissingFont, StartUpEndsWithStatusOneAndOneLineNamingTheFile) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
    struct Case {
        const char* name;
        const char* fontFileContents; // nullptr: no fonts/ folder at all
        const char* line;
    };
    // The working folder is the game's data folder because it holds images/; without it the
    // game would take its data from the folder of the executable.
    const Case cases[] = {
        {"no fonts folder", nullptr,
         "zorvane: cannot open ./fonts/Cookies.ttf: No such file or directory\n"},
        {"a font file that is not a font", "not a TrueType font\n",
         "zorvane: cannot load the font ./fonts/Cookies.ttf: FT_New_Memory_Face: invalid stream "
         "operation\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = freshFolder("missing-font");
        std::filesystem::create_directory(folder + "/images");
        if (c.fontFileContents != nullptr) {
            ASSERT_EQ(system(("mkdir '" + folder + "/fonts'").c_str()), 0);
            std::ofstream(folder + "/fonts/Cookies.ttf") << c.fontFileContents;
        }

        const GameRun run = runGame(folder);
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal, status " << run.status;
        EXPECT_EQ(WEXITSTATUS(run.status), 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.line);
    }
}

// FreeType out of memory is no broken font: the line says what ran out, and during what.
TEST(MissingFont, FreeTypeOutOfMemoryOnAGlyphEndsStartUpWithOneLineSayingSo) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
    const std::string folder = freshFolder("glyph-failure");
    std::filesystem::create_directory(folder + "/fonts");
    std::filesystem::copy_file(ZORVANE_GAME_DIR "/fonts/Cookies.ttf",
                               folder + "/fonts/Cookies.ttf");

    // The conversion of 'A' runs out of memory inside FreeType. A sanitized game accepts the
    // preloaded library ahead of its runtime.
    const GameRun run = runGame(folder, "LD_PRELOAD='" ZORVANE_FAILING_GLYPH_PRELOAD
                                        "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                                        "verify_asan_link_order=0\"");
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal, status " << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zorvane: out of memory while loading the font\n");
}

// FreeType runs out of memory at each of its first allocations in turn, under the real game.
// FreeType itself words some of these as other errors ("unimplemented feature" for its memory
// manager, "unknown file format" for a driver that could not look at the file, "cannot render
// this glyph format" for a renderer without memory): the game either
// runs on or ends with the one line that says memory ran out, never calling its font broken.
TEST(MissingFont, FreeTypeOutOfMemoryAtStartIsNeverABrokenFont) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the preloaded malloc is not AddressSanitizer's";
#else
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
    const std::string folder = freshFolder("freetype-malloc");
    std::filesystem::create_directory(folder + "/fonts");
    std::filesystem::copy_file(ZORVANE_GAME_DIR "/fonts/Cookies.ttf",
                               folder + "/fonts/Cookies.ttf");
    int ranOn = 0;
    int endedOutOfMemory = 0;
    // The allocations of the library, the memory manager, the face and the first glyphs.
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("FreeType's malloc " + std::to_string(n) + " fails");
        const GameRun run =
            runGame(folder,
                    "LD_PRELOAD='" ZORVANE_FAILING_CALLS_PRELOAD "' ZORVANE_FAULT_CALL=malloc"
                    " ZORVANE_FAULT_WHERE=object:libfreetype.so.6"
                    " ZORVANE_FAULT_NTH=" +
                        std::to_string(n),
                    3);
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal, status " << run.status;
        if (WEXITSTATUS(run.status) == 124) {
            ++ranOn;
            EXPECT_EQ(run.err, "");
        } else {
            ++endedOutOfMemory;
            EXPECT_EQ(WEXITSTATUS(run.status), 1);
            EXPECT_EQ(run.err, "zorvane: out of memory while loading the font\n");
        }
        EXPECT_EQ(run.out, "");
    }
    EXPECT_GT(ranOn, 0);
    EXPECT_GT(endedOutOfMemory, 0);
#endif
}

} // namespace
