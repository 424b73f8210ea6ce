#include "sound/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {
// Samples per mixing buffer: about 23 ms at 44100 Hz, short enough for effects to feel direct.
constexpr int bufferSamples = 1024;

// The name the output goes by in the desktop's sound settings, the name of its one stream,
// and the icon beside it: the installed icon's name, as the desktop entry's Icon= names it.
constexpr const char* appName = "Zorvane";
constexpr const char* streamName = "Music and effects";
constexpr const char* iconName = "zorvane";

// SDL has no hint for the icon or the kind of sound. PulseAudio's client library (which
// PipeWire's PulseAudio server serves too) adds PULSE_PROP_<property> to every stream it
// makes, and PipeWire's own (SDL's pipewire driver) the properties in PIPEWIRE_PROPS. A value
// the user set is kept.
void nameTheStreamsProperties() {
    setenv("PULSE_PROP_application.icon_name", iconName, 0);
    setenv("PULSE_PROP_media.role", "game", 0);
    const std::string pipewireProps = std::string("{ application.icon-name = ") + iconName + " }";
    setenv("PIPEWIRE_PROPS", pipewireProps.c_str(), 0);
}

// More than SDL_mixer keeps for one channel (a little over 100 bytes in 2.6).
constexpr size_t channelBytesAtMost = 512;

// SDL_mixer does not check every allocation it makes (its channels, in Mix_OpenAudioDevice and
// Mix_AllocateChannels) and fails on a null block. So SDL allocates through the functions below,
// which hold a block back: when an allocation fails, the block is let go and the allocation
// tried once more.
constexpr size_t sdlReserveBytes = 256 * 1024;
std::atomic<void*> sdlReserve{nullptr};

bool releaseSdlReserve() {
    void* block = sdlReserve.exchange(nullptr);
    std::free(block);
    return block != nullptr;
}

void* SDLCALL sdlMalloc(size_t size) {
    void* block = std::malloc(size);
    return block != nullptr || !releaseSdlReserve() ? block : std::malloc(size);
}

void* SDLCALL sdlCalloc(size_t count, size_t size) {
    void* block = std::calloc(count, size);
    return block != nullptr || !releaseSdlReserve() ? block : std::calloc(count, size);
}

void* SDLCALL sdlRealloc(void* old, size_t size) {
    void* block = std::realloc(old, size);
    return block != nullptr || size == 0 || !releaseSdlReserve() ? block : std::realloc(old, size);
}

void SDLCALL sdlFree(void* block) {
    std::free(block);
}

// Before SDL is asked for anything: the functions once (SDL's own allocator is the C library's,
// so blocks SDL took before are freed the same way), and the reserve again whenever it was used.
void giveSdlAReserve() {
    static bool installed = false;
    if (!installed) {
        SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
        installed = true;
    }
    if (sdlReserve.load() == nullptr) {
        sdlReserve = std::malloc(sdlReserveBytes);
    }
}

// Audio back-ends print their probing errors straight to standard error; ALSA without a sound
// card prints a page. The game keeps a quiet console, so standard error points at /dev/null
// while SDL looks for a device, and is put back afterwards.
struct QuietStderr {
    int saved = -1;

    QuietStderr() {
        std::fflush(stderr);
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull < 0) {
            return;
        }
        // Without a copy to put back, standard error would be lost for the rest of the run:
        // with no descriptor left for one, it stays as it is.
        saved = ::dup(STDERR_FILENO);
        if (saved >= 0 && ::dup2(devNull, STDERR_FILENO) < 0) {
            ::close(saved);
            saved = -1;
        }
        ::close(devNull);
    }
    ~QuietStderr() {
        if (saved >= 0) {
            std::fflush(stderr);
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    }
};
} // namespace

AudioDevice::~AudioDevice() {
    close();
}

void AudioDevice::close() {
    if (opened) {
        Mix_HaltChannel(-1);
        if (music != nullptr) {
            Mix_FreeChunk(music);
        }
        for (const Effect& effect : effects) {
            Mix_FreeChunk(effect.chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    opened = false;
    music = nullptr;
    musicChannel = -1;
    // The bookkeeping's memory goes too: a device opened again starts as a new one.
    effects = std::vector<Effect>();
    channelStarts = std::vector<uint64_t>();
    plays = 0;
}

bool AudioDevice::open(int device, int frequency, int channels) {
    if (opened) {
        return true;
    }
    // Our own bookkeeping first, before anything is opened: every effect fits in it, so that
    // nothing is allocated once sounds load.
    channelStarts.assign(static_cast<size_t>(channels), 0);
    effects.reserve(static_cast<size_t>(channels));

    giveSdlAReserve();
    // Left to itself SDL turns SIGINT and SIGTERM into quit events, which the game never reads,
    // and the game could no longer be stopped from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The desktop's volume mixer lists the output under the game's name.
    SDL_SetHint(SDL_HINT_APP_NAME, appName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, appName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, streamName);
    nameTheStreamsProperties();
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        channelStarts.clear();
        return false;
    }
    const char* name = nullptr; // SDL's default output
    if (device > 1) {
        name = SDL_GetAudioDeviceName(device - 1, 0);
    }
    if ((device > 1 && name == nullptr) ||
        Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, 2, bufferSamples, name, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        channelStarts.clear();
        return false;
    }
    opened = true;
    // SDL_mixer does not check the allocation behind Mix_AllocateChannels. Its one call here
    // follows a block of the same kind, and more, that we take and give back without touching
    // SDL's reserve: when memory has already run out, the game is silent instead.
    const int allChannels = channels + 1; // the effects' and the music's
    void* room = std::malloc(static_cast<size_t>(allChannels) * channelBytesAtMost);
    if (room == nullptr) {
        close();
        return false;
    }
    std::free(room);
    Mix_AllocateChannels(allChannels);
    musicChannel = channels;
    Mix_Init(MIX_INIT_MP3);
    return true;
}

uint32_t AudioDevice::loadEffect(const char* path, int maxPlaybacks) {
    const size_t firstFree =
        effects.empty()
            ? 0
            : static_cast<size_t>(effects.back().firstChannel + effects.back().channels);
    if (!opened || maxPlaybacks < 1 ||
        firstFree + static_cast<size_t>(maxPlaybacks) > channelStarts.size()) {
        return 0;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) {
        return 0;
    }
    Mix_VolumeChunk(chunk, effectVolume);

    // Each effect gets channels of its own, so a burst of one effect never cuts off another.
    effects.push_back({chunk, static_cast<int>(firstFree), maxPlaybacks}); // within the reserve
    return static_cast<uint32_t>(effects.size());
}

int AudioDevice::playEffect(uint32_t effect) {
    if (effect == 0 || effect > effects.size()) {
        return -1;
    }
    const Effect& e = effects[effect - 1];
    int channel = -1;
    for (int c = e.firstChannel; c < e.firstChannel + e.channels; ++c) {
        if (Mix_Playing(c) == 0) {
            channel = c;
            break;
        }
        if (channel < 0 || channelStarts[c] < channelStarts[channel]) {
            channel = c;
        }
    }
    // Counted rather than timed: SDL's millisecond start times tie for plays in one frame.
    channelStarts[channel] = ++plays;
    return Mix_PlayChannel(channel, e.chunk, 0);
}

bool AudioDevice::playMusic(const char* path) {
    if (music != nullptr) {
        Mix_FreeChunk(music); // halts it first
        music = nullptr;
    }
    if (!opened) {
        return false;
    }
    music = Mix_LoadWAV(path);
    // The decoder grows its buffer as it goes and leaves the copies it outgrew free in the
    // heap, as much again as the music: handed back to the system here, once.
    malloc_trim(0);
    if (music == nullptr) {
        return false;
    }
    Mix_VolumeChunk(music, musicVolume);
    Mix_PlayChannel(musicChannel, music, -1);
    return true;
}

void AudioDevice::pauseAll() {
    if (!opened) {
        return;
    }
    Mix_Pause(-1); // the music's channel too
}

void AudioDevice::resumeAll() {
    if (!opened) {
        return;
    }
    Mix_Resume(-1);
}
