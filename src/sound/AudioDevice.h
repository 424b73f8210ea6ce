#pragma once
#include <cstdint>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// The game's small audio layer over SDL_mixer: one output device, short effects that each
// sound on a few channels of their own, and looping music streams. Handles are numbered from
// 1 in the order things were loaded; 0 means "none" and every call accepts it and does nothing.
// Nothing here reports or prints a failure: a game without sound plays on silently.
class AudioDevice {
  public:
    struct Effect {
        Mix_Chunk* chunk;
        int firstChannel; // the effect's own channels: firstChannel .. firstChannel+channels-1
        int channels;
    };

    bool opened = false;
    std::vector<Effect> effects;         // by effect handle - 1
    std::vector<Mix_Music*> streams;     // by stream handle - 1; null once freed
    std::vector<uint64_t> channelStarts; // by mixer channel: when it last started, in plays
    uint64_t plays = 0;

    // The game's sound files carry their own balance, music well under the effects (effects
    // peak at -6 dBFS, the music at -13 dBFS). Both play at the same gain, low enough that four
    // playbacks of one effect landing at once over the music stay under full scale.
    static constexpr int effectVolume = 52; // of SDL_mixer's 128
    static constexpr int musicVolume = 52;

    // A device starts closed. Only one device is open at a time: SDL_mixer's output is one per
    // process. Destroying or assigning over an open device stops its sounds, frees them and
    // closes the output; the game's device lives until the process ends.
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    AudioDevice& operator=(AudioDevice&& other) noexcept;

    // Opens an output for 16-bit stereo at `frequency` Hz: `device` 1 is the system's default
    // output, a higher number n the n-th output in SDL's list. Returns false, quietly, when there
    // is no device. Nothing loads before it is open.
    bool open(int device, int frequency);

    // Loads a WAV effect that can sound up to maxPlaybacks times at once. Returns its handle,
    // or 0 when the device is closed or the file will not load.
    uint32_t loadEffect(const char* path, int maxPlaybacks);

    // Starts the effect from its beginning on one of its free channels or, when all are busy,
    // on the one that started longest ago. Returns the channel, or -1 when nothing sounds.
    int playEffect(uint32_t effect);

    // Opens a music file (MP3, OGG, WAV...) as a stream that repeats without end once played.
    // Returns its handle, or 0 when the device is closed or the file will not load.
    uint32_t openLoopingStream(const char* path);

    // Starts a stream, looping forever; only one stream sounds at a time.
    void playStream(uint32_t stream);

    // Stops a stream if it plays and releases it; its handle is not used again.
    void freeStream(uint32_t stream);

    // Holds the music and every sounding effect where they stand, or lets them go on from
    // there. Nothing when the device is closed.
    void pauseAll();
    void resumeAll();

  private:
    void close();
};
