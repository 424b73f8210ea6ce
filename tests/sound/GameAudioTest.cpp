// The real game binary with sound: music from the title screen on, and silence without a
// device. Each run gets an X server of its own, so that its window is the only one there.
#include "AudioFixtures.h"

#include "support/TgaFiles.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string scriptPath() {
    return ZORVANE_SOURCE_DIR "/tests/sound/run-game-briefly.sh";
}

// A game folder with the real font, the fixture sounds and no pictures.
std::string makeGameFolder() {
    const std::string folder = freshFolder("game");
    EXPECT_TRUE(makeAudioFolder(folder, allSounds(), true));
    EXPECT_EQ(std::system(("mkdir '" + folder +
                           "/fonts' && ln -s '" ZORVANE_GAME_DIR "/fonts/Cookies.ttf' '" + folder +
                           "/fonts/'")
                              .c_str()),
              0);
    return folder;
}

// Runs the game with the given environment settings until its title shows (and, with an
// output file, until that holds minBytes). Returns how the run went: "running" when the game
// showed its title and was still running when it was stopped.
std::string runGameBriefly(const std::string& folder, const std::string& environment,
                           const std::string& output = "", long minBytes = 0) {
    const std::string command = environment + " xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                                scriptPath() + "' '" ZORVANE_GAME_DIR "/zorvane' '" + folder +
                                "' '" + output + "' " + std::to_string(minBytes);
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string result = readWholeFile(folder + "/result.txt");
    if (!result.empty() && result.back() == '\n') {
        result.pop_back();
    }
    return result;
}

TEST(GameAudio, TheTitleScreenAlreadyHasTheMusic) {
    const std::string folder = makeGameFolder();
    const std::string output = folder + "/output.raw";
    // One second of output: 44100 frames of two 16-bit samples.
    EXPECT_EQ(runGameBriefly(folder, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + output + "'",
                             output, 44100L * 4),
              "running");

    const std::vector<float> heard = readDiskOutput(output);
    const long start = firstSoundAbove(heard, 0.01f);
    ASSERT_GE(start, 0) << "only silence came out";
    ASSERT_LT(start + 44100 / 10, static_cast<long>(heard.size()));
    EXPECT_NEAR(pitch(heard, start, 44100 / 10), musicHz, musicHz * 0.05);
    EXPECT_EQ(readWholeFile(folder + "/stdout.txt"), "");
    EXPECT_EQ(readWholeFile(folder + "/stderr.txt"), "");
}

TEST(GameAudio, WithoutAnAudioDeviceTheGameRunsSilentlyAndQuietly) {
    const char* const environments[] = {
        "SDL_AUDIODRIVER=no-such-driver",
        "SDL_AUDIODRIVER=alsa AUDIODEV=hw:57", // ALSA prints its failures, if let
    };
    for (const char* environment : environments) {
        SCOPED_TRACE(environment);
        const std::string folder = makeGameFolder();
        EXPECT_EQ(runGameBriefly(folder, environment), "running");
        EXPECT_EQ(readWholeFile(folder + "/stdout.txt"), "");
        EXPECT_EQ(readWholeFile(folder + "/stderr.txt"), "");
    }
}

} // namespace
