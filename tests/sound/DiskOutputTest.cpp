// The sound bank through SDL's "disk" audio driver, which writes the mixed output to a file in
// real time: what the player would hear, sample by sample.
#include "AudioFixtures.h"
#include "sound/SoundBank.h"
#include "support/MusicChannel.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr long rate = 44100;
constexpr float silence = 0.01f;

// Routes the output to a file in a fresh working folder that holds the fixture sounds, and
// starts the bank. Returns the output file's path.
std::string startBankOnDisk(bool withMusic) {
    const std::string folder = freshFolder("disk");
    EXPECT_TRUE(makeAudioFolder(folder, allSounds(), withMusic));
    EXPECT_EQ(chdir(folder.c_str()), 0);
    const std::string output = folder + "/output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    SoundBank::instance()->init();
    return output;
}

TEST(DiskOutput, TheMusicReachesTheOutputAndStartsAgainWhenItEnds) {
    const std::string output = startBankOnDisk(true);
    SoundBank::instance()->playMusic("./audio/backgroundmusic.mp3");
    ASSERT_TRUE(waitForOutput(output, 2.0));

    const std::vector<float> heard = readDiskOutput(output);
    const long start = firstSoundAbove(heard, silence);
    ASSERT_GE(start, 0) << "only silence came out";
    // The track is 0.4 s long; a tenth of a second in each of its first three rounds.
    for (double at : {0.05, 0.55, 1.05}) {
        const long from = start + static_cast<long>(at * rate);
        ASSERT_LT(from + rate / 10, static_cast<long>(heard.size()));
        EXPECT_GT(rms(heard, from, rate / 10), 0.03) << "at " << at << " s";
        EXPECT_NEAR(pitch(heard, from, rate / 10), musicHz, musicHz * 0.05) << "at " << at << " s";
    }
}

// Waits until the output holds `seconds` of sound from its first sample that is not silence
// on, whatever silence came before it. Returns the output then, or nothing after a generous
// bound.
std::vector<float> waitForSoundLasting(const std::string& path, double seconds) {
    const long wanted = static_cast<long>(seconds * rate);
    for (int i = 0; i < 600; ++i) {
        if (waitForOutput(path, seconds)) {
            std::vector<float> heard = readDiskOutput(path);
            const long start = firstSoundAbove(heard, 0);
            if (start >= 0 && static_cast<long>(heard.size()) - start >= wanted) {
                return heard;
            }
        }
        usleep(50000);
    }
    return {};
}

// The game's music is decoded whole and loops from memory: what comes out is what SDL_mixer's
// own music stream of the same file plays, sample for sample, into its second round. Both run
// through the disk driver with a millisecond between buffers (23 ms of sound each), so the
// minute compared takes a few seconds.
TEST(DiskOutput, TheGameMusicFromMemorySoundsAsItsStreamSampleForSample) {
    const std::string folder = freshFolder("disk-stream");
    const std::string gameAudio = ZORVANE_GAME_DIR "/audio";
    ASSERT_EQ(access((gameAudio + "/backgroundmusic.mp3").c_str(), R_OK), 0)
        << "the game's sounds are made by the build";
    ASSERT_EQ(symlink(gameAudio.c_str(), (folder + "/audio").c_str()), 0);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    constexpr double seconds = 70; // the music lasts 61 s

    const std::string streamed = folder + "/stream.raw";
    setenv("SDL_DISKAUDIOFILE", streamed.c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0);
    Mix_Init(MIX_INIT_MP3);
    Mix_Music* stream = Mix_LoadMUS("./audio/backgroundmusic.mp3");
    ASSERT_NE(stream, nullptr) << Mix_GetError();
    Mix_VolumeMusic(AudioDevice::musicVolume);
    ASSERT_EQ(Mix_PlayMusic(stream, -1), 0);
    const std::vector<float> a = waitForSoundLasting(streamed, seconds);
    Mix_FreeMusic(stream);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    const std::string fromMemory = folder + "/memory.raw";
    setenv("SDL_DISKAUDIOFILE", fromMemory.c_str(), 1);
    SoundBank* bank = SoundBank::instance();
    bank->init();
    ASSERT_TRUE(bank->device.opened);
    bank->playMusic("./audio/backgroundmusic.mp3");
    ASSERT_NE(bank->device.music, nullptr);
    ASSERT_LT(musicSeconds(bank->device), seconds - 5) << "the seconds compared cross a loop";
    const std::vector<float> b = waitForSoundLasting(fromMemory, seconds);
    bank->close();

    // Each output starts with the silence before the music began, of its own length.
    const long startA = firstSoundAbove(a, 0);
    const long startB = firstSoundAbove(b, 0);
    ASSERT_GE(startA, 0);
    ASSERT_GE(startB, 0);
    const long compared = static_cast<long>(seconds * rate);
    ASSERT_LE(startA + compared, static_cast<long>(a.size()));
    ASSERT_LE(startB + compared, static_cast<long>(b.size()));
    long differing = 0;
    long firstDifference = -1;
    for (long i = 0; i < compared; ++i) {
        if (a[startA + i] != b[startB + i]) {
            firstDifference = firstDifference < 0 ? i : firstDifference;
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << static_cast<double>(firstDifference) / rate << " s";
    EXPECT_GT(rms(b, startB, compared), 0.03);
}

TEST(DiskOutput, AnEffectReachesTheOutputFromItsStartToItsEnd) {
    const std::string output = startBankOnDisk(false);
    ASSERT_TRUE(waitForOutput(output, 0.2));
    SoundBank::instance()->play(Crash1);
    ASSERT_TRUE(waitForOutput(output, 1.5));

    const std::vector<float> heard = readDiskOutput(output);
    const long start = firstSoundAbove(heard, silence);
    ASSERT_GE(start, 0) << "only silence came out";
    long end = start;
    for (long i = start; i < static_cast<long>(heard.size()); ++i) {
        if (std::fabs(heard[i]) > silence) {
            end = i;
        }
    }
    const double seconds = static_cast<double>(end - start) / rate;
    EXPECT_NEAR(seconds, effectMs(Crash1) / 1000.0, 0.01);
    EXPECT_NEAR(pitch(heard, start, end - start), effectHz(Crash1), effectHz(Crash1) * 0.02);
}

// With the game's own sound files: four playbacks of its loudest effect starting together, the
// worst overlap there is, over the music: under the mix's ceiling, so the true peak stays under
// -1 dBFS.
TEST(DiskOutput, FourPlaybacksOfAGameEffectOverTheGameMusicStayUnderTheMixCeiling) {
    const std::string folder = freshFolder("disk-mix");
    const std::string gameAudio = ZORVANE_GAME_DIR "/audio";
    ASSERT_EQ(access((gameAudio + "/backgroundmusic.mp3").c_str(), R_OK), 0)
        << "the game's sounds are made by the build";
    ASSERT_EQ(symlink(gameAudio.c_str(), (folder + "/audio").c_str()), 0);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    const std::string output = folder + "/output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    SoundBank* bank = SoundBank::instance();
    bank->init();
    bank->playMusic("./audio/backgroundmusic.mp3");
    ASSERT_TRUE(waitForOutput(output, 0.5));
    const long musicOnly = static_cast<long>(readDiskOutput(output).size());
    for (int i = 0; i < 4; ++i) {
        bank->play(Bounce1);
    }
    ASSERT_TRUE(waitForOutput(output, 2.0));

    const std::vector<float> heard = readDiskOutput(output);
    float musicPeak = 0;
    float peak = 0;
    long clipped = 0;
    for (long i = 0; i < static_cast<long>(heard.size()); ++i) {
        const float level = std::fabs(heard[i]);
        (i < musicOnly ? musicPeak : peak) = std::max(i < musicOnly ? musicPeak : peak, level);
        clipped += level >= 32767.0f / 32768.0f ? 1 : 0;
    }
    EXPECT_EQ(clipped, 0) << "peak " << peak;
    EXPECT_LT(peak, amplitudeOfDb(mixCeilingDb));
    // The music did sound, and the effects did land on top of it (four at the effects' gain
    // reach well past the music's peak at its own gain).
    EXPECT_GT(musicPeak, 0.01f);
    EXPECT_GT(peak, 2 * musicPeak);
}

} // namespace
