#pragma once
#include <cstdint>
#include <vector>

struct Mix_Chunk;

// The levels the sound files peak at, in dB below full scale: the tool that makes them
// normalizes the effects to effectPeakDb and the music to musicPeakDb, under the effects.
constexpr double effectPeakDb = -6;
constexpr double musicPeakDb = -10;

// The most the mix may reach, in dBFS on the samples. Nothing may clip, and the loudness
// standard for game audio holds the true peak (between the samples too) under -1 dBFS; peaks
// between samples stand up to about a dB over the samples' own, so the samples stop at -2.
constexpr double mixCeilingDb = -2;

// The amplitude of a level in dB below (or above) full scale, 10^(dB / 20), as a constant: e^x
// by its series, which for the levels here (x between -1.2 and 0) ends well within a double's
// precision after 30 terms.
constexpr double amplitudeOfDb(double db) {
    const double x = db / 20 * 2.302585092994046; // ln 10
    double term = 1;
    double sum = 1;
    for (int n = 1; n < 30; ++n) {
        term *= x / n;
        sum += term;
    }
    return sum;
}

// The music's gain, of SDL_mixer's 128: a dB under full gain, so the music alone sits near
// -24 LUFS, a bed a few LU under play, and leaves the effects more of the headroom.
constexpr int musicMixVolume = 114;

// The loudest moment the mix can have: four playbacks of one effect starting together over the
// music's peak. All the plays of one frame start with the same mixing buffer, so in phase, and
// on a busy machine a long frame brings several bounces of one effect into one; at an effect
// gain of 40 of 128 busy play reached -0.7 dBFS true peak that way. The effects' gain is the
// largest that keeps that moment at the ceiling.
constexpr int playbacksAtOnce = 4;
constexpr int effectVolumeForHeadroom() {
    const double music = amplitudeOfDb(musicPeakDb) * musicMixVolume / 128;
    return static_cast<int>(128 * (amplitudeOfDb(mixCeilingDb) - music) /
                            (playbacksAtOnce * amplitudeOfDb(effectPeakDb)));
}

// The game's small audio layer over SDL_mixer: one output device, short effects that each
// sound on a few channels of their own, and one looping music on a channel of its own. Effect
// handles are numbered from 1 in the order the effects were loaded; 0 means "none" and every call
// accepts it and does nothing. Nothing here reports or prints a failure, and nothing throws once
// the device is open: a game without sound plays on silently.
class AudioDevice {
  public:
    struct Effect {
        Mix_Chunk* chunk;
        int firstChannel; // the effect's own channels: firstChannel .. firstChannel+channels-1
        int channels;
    };

    bool opened = false;
    std::vector<Effect> effects;         // by effect handle - 1
    Mix_Chunk* music = nullptr;          // the music, decoded whole; null when none is loaded
    int musicChannel = -1;               // the mixer channel the music loops on, after the effects'
    std::vector<uint64_t> channelStarts; // by mixer channel: when it last started, in plays
    uint64_t plays = 0;

    // The mix: the music alone about -24 LUFS, a bed that is heard on every screen, and play,
    // with the effects over it, louder, between the home (-24) and portable (-18) loudness of
    // game audio. The effects, whose files are louder, play lower, with the headroom above
    // (32 of 128).
    static constexpr int effectVolume = effectVolumeForHeadroom(); // of SDL_mixer's 128
    static constexpr int musicVolume = musicMixVolume;
    static_assert(effectVolume > 0 && effectVolume < 128, "the effects' gain leaves headroom");

    // A device starts closed. Only one device is open at a time: SDL_mixer's output is one per
    // process. Destroying an open device stops its sounds, frees them and closes the output;
    // the game's device lives until the process ends.
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens an output for 16-bit stereo at `frequency` Hz: `device` 1 is the system's default
    // output, a higher number n the n-th output in SDL's list. The output is named after the
    // game in the desktop's sound settings. All the mixer channels the effects will use,
    // `channels`, and one more for the music, are made here at once, so loading an effect
    // allocates nothing in SDL_mixer.
    // Returns false, quietly, when there is no device. Nothing loads before it is open. May
    // throw std::bad_alloc, leaving the device closed.
    bool open(int device, int frequency, int channels);

    // Stops every sound, frees them and closes the output; a closed device may be opened again.
    void close();

    // Loads a WAV effect that can sound up to maxPlaybacks times at once, on channels of its own
    // from those open() made. Returns its handle, or 0 when the device is closed, the file will
    // not load or the channels are used up.
    uint32_t loadEffect(const char* path, int maxPlaybacks);

    // Starts the effect from its beginning on one of its free channels or, when all are busy,
    // on the one that started longest ago. Returns the channel, or -1 when nothing sounds.
    int playEffect(uint32_t effect);

    // Replaces the music with a file (MP3, OGG, WAV...) that repeats without end. The file is
    // decoded whole into memory once, here, and loops from there: SDL_mixer's music stream
    // would decode it again, as it plays, for as long as the game runs, and that decoding was
    // most of what a still screen cost the processor. The samples are those the stream gives,
    // loop for loop; the memory is the music's length in 16-bit stereo (10.1 MiB a minute at
    // 44100 Hz). The music before it stops and is freed. Returns false, with no music left, when
    // the device is closed or the file will not load.
    bool playMusic(const char* path);

    // Holds the music and every sounding effect where they stand, or lets them go on from
    // there. Nothing when the device is closed.
    void pauseAll();
    void resumeAll();
};
