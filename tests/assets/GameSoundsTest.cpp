// The generated sound files in the game folder, read back through SDL and SDL_mixer exactly as
// the game reads them: the seven effects as 16-bit WAVs, the music as a looping MP3.
#include "sound/SoundEffects.h"
#include "support/FreshFolder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kAudioDir = std::string(ZORVANE_GAME_DIR) + "/audio/";

double dbfs(double db) {
    return std::pow(10.0, db / 20.0);
}

// One channel of 16-bit audio as floats in [-1, 1].
using Channel = std::vector<double>;

std::vector<Channel> splitChannels(const Uint8* bytes, Uint32 length, int channels) {
    const auto* samples = reinterpret_cast<const int16_t*>(bytes);
    const size_t frames = length / (2 * channels);
    std::vector<Channel> out(channels, Channel(frames));
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            out[c][f] = samples[f * channels + c] / 32768.0;
        }
    }
    return out;
}

double rms(const Channel& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += s[i] * s[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

double peak(const Channel& s) {
    double p = 0.0;
    for (double v : s) {
        p = std::max(p, std::fabs(v));
    }
    return p;
}

// An effect file as SDL reads it.
struct Effect {
    SDL_AudioSpec wavFormat{};
    std::vector<Channel> channels;
};

Effect loadEffect(const std::string& name) {
    Effect e;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    const std::string path = kAudioDir + name;
    if (SDL_LoadWAV(path.c_str(), &e.wavFormat, &buffer, &length) == nullptr) {
        ADD_FAILURE() << "SDL cannot read " << path << ": " << SDL_GetError();
        return e;
    }
    if (SDL_AUDIO_BITSIZE(e.wavFormat.format) == 16 && e.wavFormat.channels > 0) {
        e.channels = splitChannels(buffer, length, e.wavFormat.channels);
    }
    SDL_FreeWAV(buffer);
    return e;
}

struct EffectCase {
    const char* file;
    double maxSeconds;
};

// Every effect the game loads; the crash may ring a little longer than the others.
std::vector<EffectCase> allEffects() {
    std::vector<EffectCase> cases;
    for (int id = 0; id < soundCount; ++id) {
        cases.push_back({soundFiles[id], id == Crash1 ? 2.0 : 1.5});
    }
    return cases;
}

// Names the case by its file in test output.
void PrintTo(const EffectCase& c, std::ostream* out) {
    *out << c.file;
}

class GameEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(GameEffect, IsShortSixteenBitPcm) {
    const Effect e = loadEffect(GetParam().file);
    EXPECT_EQ(e.wavFormat.format, AUDIO_S16LSB);
    EXPECT_EQ(e.wavFormat.freq, 44100);
    ASSERT_FALSE(e.channels.empty());
    const double seconds = e.channels[0].size() / static_cast<double>(e.wavFormat.freq);
    EXPECT_GT(seconds, 0.05);
    EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(GameEffect, IsClearlyAudibleWithHeadroom) {
    const Effect e = loadEffect(GetParam().file);
    ASSERT_FALSE(e.channels.empty());
    for (const Channel& c : e.channels) {
        EXPECT_GT(rms(c, 0, c.size()), dbfs(-35.0));
        // Around -6 dBFS: loud enough to hear, low enough for four to overlap the music.
        EXPECT_GT(peak(c), dbfs(-9.0));
        EXPECT_LT(peak(c), dbfs(-4.0));
    }
}

TEST_P(GameEffect, StartsAndEndsOnSilenceWithoutClick) {
    const Effect e = loadEffect(GetParam().file);
    ASSERT_FALSE(e.channels.empty());
    const size_t tail = e.wavFormat.freq / 200; // the last 5 ms
    for (const Channel& c : e.channels) {
        ASSERT_GT(c.size(), 4 * tail);
        EXPECT_LT(std::fabs(c.front()), 0.005);
        EXPECT_LT(std::fabs(c.back()), 0.005);
        // The sound fades out rather than being cut off at full level.
        EXPECT_LT(rms(c, c.size() - tail, c.size()), 0.25 * rms(c, 0, c.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(AllEffects, GameEffect, testing::ValuesIn(allEffects()),
                         [](const testing::TestParamInfo<EffectCase>& info) {
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

double energy(const Channel& s) {
    double sum = 0.0;
    for (double v : s) {
        sum += v * v;
    }
    return sum;
}

// Largest normalised cross-correlation of two signals over shifts of up to `maxLag` samples:
// 1 when one is a shifted, scaled copy of the other.
double bestCorrelation(const Channel& a, const Channel& b, int maxLag) {
    const double norm = std::sqrt(energy(a) * energy(b));
    double best = 0.0;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double sum = 0.0;
        for (size_t i = 0; i < a.size(); ++i) {
            const long j = static_cast<long>(i) + lag;
            if (j >= 0 && j < static_cast<long>(b.size())) {
                sum += a[i] * b[j];
            }
        }
        best = std::max(best, std::fabs(sum) / norm);
    }
    return best;
}

TEST(GameEffects, TheTwoBouncesSoundDifferent) {
    const Effect one = loadEffect("bounce1.wav");
    const Effect two = loadEffect("bounce2.wav");
    ASSERT_FALSE(one.channels.empty());
    ASSERT_FALSE(two.channels.empty());
    EXPECT_LT(bestCorrelation(one.channels[0], two.channels[0], 1000), 0.5);
}

// The music is decoded by SDL_mixer on an opened (silent) output, as in the game.
class BackgroundMusic : public testing::Test {
  protected:
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        opened = true;
    }
    void TearDown() override {
        if (opened) {
            Mix_CloseAudio();
        }
        SDL_Quit();
    }

    // The whole track, decoded the way the music stream decodes it, one vector per channel.
    std::vector<Channel> decode() {
        Mix_Chunk* chunk = Mix_LoadWAV((kAudioDir + "backgroundmusic.mp3").c_str());
        if (chunk == nullptr) {
            ADD_FAILURE() << "cannot decode the music: " << Mix_GetError();
            return {};
        }
        std::vector<Channel> channels = splitChannels(chunk->abuf, chunk->alen, 2);
        Mix_FreeChunk(chunk);
        return channels;
    }

    bool opened = false;
};

TEST_F(BackgroundMusic, IsAnMp3OfAtLeastThirtySeconds) {
    Mix_Music* music = Mix_LoadMUS((kAudioDir + "backgroundmusic.mp3").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
    EXPECT_GE(Mix_MusicDuration(music), 30.0);
    Mix_FreeMusic(music);
}

TEST_F(BackgroundMusic, DecodesToAudibleMusicQuieterThanTheEffects) {
    const std::vector<Channel> channels = decode();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_GE(channels[0].size() / 44100.0, 30.0);
    for (const Channel& c : channels) {
        EXPECT_GT(rms(c, 0, c.size()), dbfs(-40.0));
        // Peak about -10 dBFS: below the effects' -6 dBFS.
        EXPECT_LT(peak(c), dbfs(-9.0));
        EXPECT_GT(peak(c), dbfs(-18.0));
    }
}

TEST_F(BackgroundMusic, LoopsWithoutGapOrClick) {
    const std::vector<Channel> channels = decode();
    ASSERT_EQ(channels.size(), 2u);
    const size_t window = 441; // 10 ms
    for (const Channel& c : channels) {
        const size_t n = c.size();
        ASSERT_GT(n, 4 * window);
        // No near-silence at either end: encoder delay and padding were removed on decoding.
        const double level = rms(c, 0, n);
        EXPECT_GT(rms(c, 0, window), 0.1 * level);
        EXPECT_GT(rms(c, n - window, n), 0.1 * level);
        // Played again from the top, the stream runs on from its last samples into its first
        // as smoothly as it does between neighbouring samples near the joint: the curvature
        // (second difference) across the joint stays within the spread of curvatures around
        // it. A click or a cut waveform shows as a curvature many times that spread.
        const long length = static_cast<long>(n);
        const auto at = [&c, length](long i) { return c[((i % length) + length) % length]; };
        const auto curvature = [&at](long i) { return at(i + 1) - 2.0 * at(i) + at(i - 1); };
        double squares = 0.0;
        for (long i = 2; i < static_cast<long>(window); ++i) {
            squares += std::pow(curvature(i), 2) + std::pow(curvature(-i), 2);
        }
        const double spread = std::sqrt(squares / (2.0 * (window - 2)));
        EXPECT_LT(std::fabs(curvature(-1)), 3.0 * spread);
        EXPECT_LT(std::fabs(curvature(0)), 3.0 * spread);
    }
}

// Frames [at, at + count) of `out` equal frames [from, from + count) of `ref` to within two
// steps of 16-bit audio, in every channel.
bool sameFrames(const std::vector<Channel>& out, size_t at, const std::vector<Channel>& ref,
                size_t from, size_t count) {
    for (size_t c = 0; c < ref.size(); ++c) {
        if (at + count > out[c].size() || from + count > ref[c].size()) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            if (std::fabs(out[c][at + i] - ref[c][from + i]) > 2.5 / 32768.0) {
                return false;
            }
        }
    }
    return true;
}

// The game loops the music through SDL_mixer. Here the mixer plays it in a loop to SDL's
// "disk" driver, which writes every mixed frame to a file as fast as it can; the file must
// hold the decoded track and then, straight after its last frame, the track again from the top.
class LoopedMusic : public BackgroundMusic {
  protected:
    void TearDown() override {
        BackgroundMusic::TearDown();
        SDL_setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        std::remove(outputPath.c_str());
    }

    // Bytes the driver has written so far.
    std::streamoff written() const {
        return std::ifstream(outputPath, std::ios::binary | std::ios::ate).tellg();
    }

    // What the device played, one vector per channel, and the frame at which the music was
    // started: the driver writes silence from the moment the device opens.
    struct Played {
        std::vector<Channel> channels;
        size_t musicStartedAt = 0;
    };

    // Reopens the mixer on the disk driver, plays the music in a loop until the driver has
    // written `frames` more frames, then closes the device and returns what it wrote.
    Played playLooped(size_t frames) {
        Played played;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        const char* driver = SDL_getenv("SDL_AUDIODRIVER");
        savedDriver = driver != nullptr ? driver : "";
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", outputPath.c_str(), 1);
        SDL_setenv("SDL_DISKAUDIODELAY", "0", 1); // no waiting between buffers
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                 Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (!opened) {
            ADD_FAILURE() << "cannot open the disk driver: " << SDL_GetError();
            return played;
        }
        Mix_Music* music = Mix_LoadMUS((kAudioDir + "backgroundmusic.mp3").c_str());
        const std::streamoff before = std::max<std::streamoff>(0, written());
        if (music == nullptr || Mix_PlayMusic(music, -1) != 0) {
            ADD_FAILURE() << "cannot play the music: " << Mix_GetError();
            return played;
        }
        const std::streamoff enough = before + static_cast<std::streamoff>(frames * 4);
        // The driver runs on its own thread; wait for it, but not without end.
        for (int i = 0; i < 6000 && written() < enough; ++i) {
            SDL_Delay(10);
        }
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        Mix_CloseAudio();
        opened = false;
        std::ifstream in(outputPath, std::ios::binary);
        const std::vector<char> raw((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
        played.channels = splitChannels(reinterpret_cast<const Uint8*>(raw.data()),
                                        static_cast<Uint32>(raw.size()), 2);
        played.musicStartedAt = static_cast<size_t>(before / 4);
        return played;
    }

    const std::string outputPath = freshFolder("music-loop") + "/output.raw";
    std::string savedDriver = "dummy";
};

TEST_F(LoopedMusic, RepeatsFromTheTopRightAfterItsLastFrame) {
    const std::vector<Channel> track = decode();
    ASSERT_EQ(track.size(), 2u);
    const size_t n = track[0].size();
    const size_t second = 44100;
    ASSERT_GT(n, 2 * second);
    ASSERT_TRUE(opened);
    const Played played = playLooped(n + 10 * second);
    const std::vector<Channel>& out = played.channels;
    ASSERT_EQ(out.size(), 2u);
    // The track starts within a few buffers of the play call; the driver's file may lag a
    // little behind what it has already taken from the mixer.
    size_t start = played.musicStartedAt > second ? played.musicStartedAt - second : 0;
    const size_t searchEnd = played.musicStartedAt + 5 * second;
    while (start < searchEnd && !sameFrames(out, start, track, 0, 64)) {
        ++start;
    }
    ASSERT_LT(start, searchEnd) << "the start of the track is not in the output";
    // The last second of the first pass, then the first second of the second pass.
    EXPECT_TRUE(sameFrames(out, start + n - second, track, n - second, second))
        << "the first pass does not end with the end of the track";
    EXPECT_TRUE(sameFrames(out, start + n, track, 0, second))
        << "the second pass does not start right after the first one's last frame";
}

} // namespace
