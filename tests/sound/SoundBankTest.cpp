// The sound bank and its audio layer on SDL_mixer, through SDL's "dummy" driver, which plays in
// real time into nothing. Each test starts with the bank fresh and the output closed.
#include "sound/SoundBank.h"
#include "AudioFixtures.h"
#include "sound/AudioDevice.h"
#include "support/AllocationCounter.h"
#include "support/MusicChannel.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A folder with the given fixture files, made the working folder, as the game's is.
void enterAudioFolder(const std::vector<SoundId>& effects, bool withMusic) {
    const std::string folder = freshFolder("sound");
    ASSERT_TRUE(makeAudioFolder(folder, effects, withMusic)) << "lame could not make the MP3";
    ASSERT_EQ(chdir(folder.c_str()), 0);
}

// How many of an effect's own channels are sounding.
int soundingChannels(SoundId id) {
    const AudioDevice& device = SoundBank::instance()->device;
    const uint32_t handle = SoundBank::instance()->samples[id];
    if (handle == 0) {
        return 0;
    }
    const AudioDevice::Effect& effect = device.effects[handle - 1];
    int sounding = 0;
    for (int c = effect.firstChannel; c < effect.firstChannel + effect.channels; ++c) {
        sounding += Mix_Playing(c) != 0 && Mix_GetChunk(c) == effect.chunk ? 1 : 0;
    }
    return sounding;
}

// The effects the device started, in the order it started them, read from its channels: each
// channel keeps the number of the play that last started on it.
std::vector<SoundId> startedInOrder() {
    const SoundBank* bank = SoundBank::instance();
    const AudioDevice& device = bank->device;
    std::vector<std::pair<uint64_t, SoundId>> starts;
    for (SoundId id : allSounds()) {
        if (bank->samples[id] == 0) {
            continue;
        }
        const AudioDevice::Effect& effect = device.effects[bank->samples[id] - 1];
        for (int c = effect.firstChannel; c < effect.firstChannel + effect.channels; ++c) {
            if (device.channelStarts[static_cast<size_t>(c)] != 0) {
                starts.emplace_back(device.channelStarts[static_cast<size_t>(c)], id);
            }
        }
    }
    std::sort(starts.begin(), starts.end());
    std::vector<SoundId> ids;
    for (const auto& start : starts) {
        ids.push_back(start.second);
    }
    return ids;
}

TEST(SoundBank, LoadsEachFileIntoItsSlotInItsOwnLoadOrder) {
    enterAudioFolder(allSounds(), false);
    SoundBank* bank = SoundBank::instance();
    bank->init();
    ASSERT_TRUE(bank->device.opened);

    // Handles count loads: draw2, bounce1, bounce2, crash1, bonus1, pop1, pop4.
    const uint32_t loadPosition[soundCount] = {1, 5, 2, 3, 4, 6, 7}; // by SoundId
    for (SoundId id : allSounds()) {
        ASSERT_EQ(bank->samples[id], loadPosition[id]) << soundFiles[id];
        // The slot holds that file's sound: each fixture has a length of its own (stereo,
        // 16 bits, 44100 Hz once loaded).
        const Mix_Chunk* chunk = bank->device.effects[bank->samples[id] - 1].chunk;
        EXPECT_EQ(chunk->alen, static_cast<Uint32>(44100 * effectMs(id) / 1000 * 4))
            << soundFiles[id];
    }
}

TEST(SoundBank, PlaysTheEffectsAskedForInTheOrderAskedOnTheirOwnChannels) {
    enterAudioFolder(allSounds(), false);
    SoundBank* bank = SoundBank::instance();
    bank->init();

    const std::vector<SoundId> asked = {Bonus1, Crash1, Draw2, Bonus1, Pop4};
    for (SoundId id : asked) {
        bank->play(id);
    }
    EXPECT_EQ(startedInOrder(), asked);
    EXPECT_EQ(soundingChannels(Bonus1), 2);
    EXPECT_EQ(soundingChannels(Crash1), 1);
    EXPECT_EQ(soundingChannels(Draw2), 1);
    EXPECT_EQ(soundingChannels(Pop4), 1);
    EXPECT_EQ(soundingChannels(Bounce1), 0);
    EXPECT_EQ(soundingChannels(Pop1), 0);
}

TEST(AudioDevice, AFifthPlaybackTakesOverTheOneThatStartedFirst) {
    enterAudioFolder({Crash1, Pop1}, false);
    AudioDevice device; // one of its own, the bank's staying closed
    ASSERT_TRUE(device.open(1, 44100, 8));
    const uint32_t crash = device.loadEffect("./audio/crash1.wav", 4);
    const uint32_t pop = device.loadEffect("./audio/pop1.wav", 4);
    ASSERT_NE(crash, 0u);
    ASSERT_NE(pop, 0u);

    int first[4];
    for (int i = 0; i < 4; ++i) {
        first[i] = device.playEffect(crash);
        ASSERT_GE(first[i], 0);
        for (int j = 0; j < i; ++j) {
            ASSERT_NE(first[i], first[j]) << "two playbacks on one channel";
        }
    }
    const int popChannel = device.playEffect(pop);

    // All four busy: the fifth and sixth take over the first and second, in start order.
    EXPECT_EQ(device.playEffect(crash), first[0]);
    EXPECT_EQ(device.playEffect(crash), first[1]);
    // A channel that has finished is used before any busy one is taken over.
    Mix_HaltChannel(first[3]);
    EXPECT_EQ(device.playEffect(crash), first[3]);
    EXPECT_EQ(device.playEffect(crash), first[2]);

    // The other effect was never touched.
    EXPECT_EQ(Mix_Playing(popChannel), 1);
    EXPECT_EQ(Mix_GetChunk(popChannel), device.effects[pop - 1].chunk);
    for (int c : first) {
        EXPECT_EQ(Mix_Playing(c), 1);
        EXPECT_EQ(Mix_GetChunk(c), device.effects[crash - 1].chunk);
    }
}

// Whether SDL_mixer has an output open.
bool outputOpen() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

TEST(AudioDevice, ADeviceThatGoesAwayStopsItsSoundsAndClosesTheOutput) {
    enterAudioFolder(allSounds(), true);
    {
        AudioDevice device;
        ASSERT_TRUE(device.open(1, 44100, 8));
        ASSERT_GE(device.playEffect(device.loadEffect("./audio/pop1.wav", 4)), 0);
        ASSERT_TRUE(outputOpen());
    }
    EXPECT_FALSE(outputOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // A bank closed stops its music and effects; opened again it loads anew.
    SoundBank* bank = SoundBank::instance();
    bank->init();
    bank->playMusic("./audio/backgroundmusic.mp3");
    bank->play(Crash1);
    ASSERT_EQ(musicPlaying(bank->device), 1);
    ASSERT_EQ(soundingChannels(Crash1), 1);
    bank->close();
    EXPECT_FALSE(bank->device.opened);
    EXPECT_FALSE(outputOpen());
    EXPECT_EQ(musicPlaying(bank->device), 0);

    bank->init();
    ASSERT_TRUE(bank->device.opened);
    EXPECT_EQ(bank->samples[Crash1], 4u); // handles count from 1 again
    bank->play(Crash1);
    EXPECT_EQ(soundingChannels(Crash1), 1);
}

TEST(SoundBank, PlayMusicReplacesTheMusicAndKeepsItPlaying) {
    enterAudioFolder({}, true);
    ASSERT_TRUE(writeToneMp3("./audio/longer.mp3", 330, 3000));
    SoundBank* bank = SoundBank::instance();
    bank->init();
    bank->playMusic("./audio/backgroundmusic.mp3");
    ASSERT_NE(bank->device.music, nullptr);
    EXPECT_EQ(musicPlaying(bank->device), 1);
    const double first = musicSeconds(bank->device);

    bank->playMusic("./audio/longer.mp3");
    EXPECT_EQ(musicPlaying(bank->device), 1);
    EXPECT_NEAR(musicSeconds(bank->device), 3.0, 0.1);
    EXPECT_GT(musicSeconds(bank->device), first + 0.5);

    // A file that will not load leaves no music, not the old one.
    bank->playMusic("./audio/missing.mp3");
    EXPECT_EQ(bank->device.music, nullptr);
    EXPECT_EQ(musicPlaying(bank->device), 0);
}

// The mixer's channels are all made when the output opens, one block of maxPlaybacks for each
// effect and one for the music: loading an effect allocates none (SDL_mixer's channel allocation
// does not check for failure), and a device out of channels loads nothing more.
TEST(AudioDevice, MakesEveryChannelWhenItOpens) {
    enterAudioFolder(allSounds(), true);
    SoundBank* bank = SoundBank::instance();
    bank->init();
    ASSERT_TRUE(bank->device.opened);
    EXPECT_EQ(Mix_AllocateChannels(-1), soundCount * SoundBank::maxPlaybacks + 1);
    for (SoundId id : allSounds()) {
        const AudioDevice::Effect& effect = bank->device.effects[bank->samples[id] - 1];
        EXPECT_EQ(effect.channels, SoundBank::maxPlaybacks);
    }
    bank->close();

    AudioDevice device;
    ASSERT_TRUE(device.open(1, 44100, 6));
    EXPECT_EQ(Mix_AllocateChannels(-1), 7); // and one for the music
    EXPECT_EQ(device.loadEffect("./audio/pop1.wav", 4), 1u);
    EXPECT_EQ(device.loadEffect("./audio/pop4.wav", 4), 0u); // two channels left
    EXPECT_EQ(device.loadEffect("./audio/pop4.wav", 2), 2u);
    EXPECT_EQ(Mix_AllocateChannels(-1), 7);

    // Every effect channel sounding leaves the music its own.
    for (int i = 0; i < 4; ++i) {
        ASSERT_GE(device.playEffect(1), 0);
    }
    ASSERT_GE(device.playEffect(2), 0);
    ASSERT_GE(device.playEffect(2), 0);
    ASSERT_TRUE(device.playMusic("./audio/backgroundmusic.mp3"));
    EXPECT_EQ(device.musicChannel, 6);
    EXPECT_EQ(Mix_Playing(device.musicChannel), 1);
    EXPECT_EQ(Mix_GetChunk(device.musicChannel), device.music);
    EXPECT_EQ(Mix_Playing(-1), 7);
}

// The output goes by the game's name in the desktop's volume mixer: SDL hands the name to the
// sound server when it opens the output.
TEST(AudioDevice, OpensUnderTheGamesName) {
    enterAudioFolder({}, false);
    SoundBank::instance()->init();
    ASSERT_TRUE(SoundBank::instance()->device.opened);
    ASSERT_NE(SDL_GetHint(SDL_HINT_APP_NAME), nullptr);
    ASSERT_NE(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME), nullptr);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_APP_NAME), "Zorvane");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME), "Zorvane");
}

// Memory runs out at each allocation of ours in the sound's start in turn, and stays out: the
// start never throws, and leaves either every sound or a silent game, with one line.
TEST(SoundBank, RunningOutOfMemoryAtStartLeavesTheGameSilent) {
    enterAudioFolder(allSounds(), true);
    int silentRuns = 0;
    bool reachedTheEnd = false;
    for (uint64_t n = 1; n < 100 && !reachedTheEnd; ++n) {
        SCOPED_TRACE("operator new fails from call " + std::to_string(n));
        SoundBank* bank = SoundBank::instance();
        bank->close();
        testing::internal::CaptureStderr();
        bool threw = false;
        startCountingAllocations();
        failNewFrom(n);
        try {
            bank->init();
            bank->playMusic("./audio/backgroundmusic.mp3");
            bank->play(Crash1);
        } catch (...) {
            threw = true;
        }
        failNewFrom(0);
        reachedTheEnd = stopCountingAllocations().news < n;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(threw);
        if (bank->device.opened) {
            for (SoundId id : allSounds()) {
                EXPECT_NE(bank->samples[id], 0u) << soundFiles[id];
            }
            EXPECT_EQ(said, "");
        } else {
            ++silentRuns;
            for (SoundId id : allSounds()) {
                EXPECT_EQ(bank->samples[id], 0u) << soundFiles[id];
            }
            EXPECT_EQ(said, "zorvane: out of memory while opening the sound; the game plays on "
                            "without it\n");
        }
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_TRUE(reachedTheEnd);
    EXPECT_GT(silentRuns, 0);
}

// The C allocations of the sound's start (SDL's, SDL_mixer's, the C library's), in the game's
// thread, fail each in turn: the game is never ended by one, whatever sound it is left with.
// SDL_mixer does not check some of its allocations; SDL's reserve gives them their memory.
TEST(SoundBank, AFailedAllocationInTheSoundsStartNeverEndsTheGame) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's malloc cannot be made to fail";
#else
    enterAudioFolder(allSounds(), true);
    SoundBank* bank = SoundBank::instance();
    bool reachedTheEnd = false;
    uint64_t n = 1;
    for (; n < 5000 && !reachedTheEnd; ++n) {
        bank->close();
        testing::internal::CaptureStderr();
        failMallocNumber(n);
        bank->init();
        bank->playMusic("./audio/backgroundmusic.mp3");
        bank->play(Crash1);
        reachedTheEnd = mallocsSinceFailingSet() < n;
        failMallocNumber(0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find('\n'), said.empty() ? std::string::npos : said.size() - 1)
            << "at allocation " << n << ": " << said;
    }
    EXPECT_TRUE(reachedTheEnd);
    EXPECT_GT(n, 20u);
    // And a start with nothing failing has every sound again.
    bank->close();
    bank->init();
    for (SoundId id : allSounds()) {
        EXPECT_NE(bank->samples[id], 0u) << soundFiles[id];
    }
#endif
}

TEST(SoundBank, PauseHoldsTheMusicAndTheEffectsAndResumeLetsThemGoOn) {
    enterAudioFolder(allSounds(), true);
    SoundBank* bank = SoundBank::instance();
    bank->init();
    bank->playMusic("./audio/backgroundmusic.mp3");
    bank->play(Crash1);
    const AudioDevice::Effect& crash = bank->device.effects[bank->samples[Crash1] - 1];
    ASSERT_EQ(musicPlaying(bank->device), 1);
    ASSERT_EQ(soundingChannels(Crash1), 1);
    // SDL_mixer marks a paused channel with SDL's millisecond clock, and a mark of 0 reads as
    // "not paused": a pause within SDL's first millisecond would not hold. The game pauses only
    // when its window is hidden, long after that.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }

    bank->pause();
    EXPECT_EQ(musicPaused(bank->device), 1);
    EXPECT_EQ(Mix_Paused(crash.firstChannel), 1);
    // Held, not stopped: both are still there to go on.
    EXPECT_EQ(musicPlaying(bank->device), 1);
    EXPECT_EQ(soundingChannels(Crash1), 1);

    bank->resume();
    EXPECT_EQ(musicPaused(bank->device), 0);
    EXPECT_EQ(Mix_Paused(crash.firstChannel), 0);
    EXPECT_EQ(musicPlaying(bank->device), 1);
}

TEST(SoundBank, PauseAndResumeWithoutADeviceDoNothing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    enterAudioFolder({}, true);
    SoundBank* bank = SoundBank::instance();
    bank->init();
    ASSERT_FALSE(bank->device.opened);
    bank->pause();
    bank->resume();
    EXPECT_FALSE(bank->device.opened);
}

// Starts the bank and asks for everything once, with the console captured. Returns what was
// printed on standard output and standard error.
std::string playEverything() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SoundBank* bank = SoundBank::instance();
    bank->init();
    bank->playMusic("./audio/backgroundmusic.mp3");
    for (SoundId id : allSounds()) {
        bank->play(id);
        bank->play(id);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
}

TEST(SoundBank, MissingFilesAreSilentAndHarmless) {
    enterAudioFolder({Bounce2}, false); // one effect and no music
    EXPECT_EQ(playEverything(), "");
    const SoundBank* bank = SoundBank::instance();
    for (SoundId id : allSounds()) {
        EXPECT_EQ(bank->samples[id] != 0, id == Bounce2) << soundFiles[id];
        EXPECT_EQ(soundingChannels(id), id == Bounce2 ? 2 : 0) << soundFiles[id];
    }
    EXPECT_EQ(bank->device.music, nullptr);
    EXPECT_EQ(musicPlaying(bank->device), 0);
    // Only the effect that loaded reached the device, once for each time it was asked for.
    EXPECT_EQ(bank->device.plays, 2u);
}

// No device at all: a driver that does not exist, or ALSA asked for a card that is not there,
// which makes ALSA print its errors.
void expectSilentWithoutDevice() {
    enterAudioFolder(allSounds(), true);
    EXPECT_EQ(playEverything(), "");
    const SoundBank* bank = SoundBank::instance();
    EXPECT_FALSE(bank->device.opened);
    for (SoundId id : allSounds()) {
        EXPECT_EQ(bank->samples[id], 0u);
    }
    EXPECT_EQ(bank->device.music, nullptr);
    EXPECT_EQ(bank->device.plays, 0u);
}

TEST(SoundBank, AMissingAudioDriverIsSilentAndHarmless) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    expectSilentWithoutDevice();
}

TEST(SoundBank, AMissingSoundCardIsSilentAndHarmless) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:57", 1);
    expectSilentWithoutDevice();
}

} // namespace
