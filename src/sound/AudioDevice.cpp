#include "sound/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {
// Samples per mixing buffer: about 23 ms at 44100 Hz, short enough for effects to feel direct.
constexpr int bufferSamples = 1024;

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

AudioDevice& AudioDevice::operator=(AudioDevice&& other) noexcept {
    if (this != &other) {
        close();
        opened = other.opened;
        effects = std::move(other.effects);
        streams = std::move(other.streams);
        channelStarts = std::move(other.channelStarts);
        plays = other.plays;
        other.opened = false;
        other.effects.clear();
        other.streams.clear();
        other.channelStarts.clear();
        other.plays = 0;
    }
    return *this;
}

void AudioDevice::close() {
    if (opened) {
        Mix_HaltMusic();
        for (Mix_Music* stream : streams) {
            if (stream != nullptr) {
                Mix_FreeMusic(stream);
            }
        }
        Mix_HaltChannel(-1);
        for (const Effect& effect : effects) {
            Mix_FreeChunk(effect.chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    opened = false;
    effects.clear();
    streams.clear();
    channelStarts.clear();
    plays = 0;
}

bool AudioDevice::open(int device, int frequency) {
    if (opened) {
        return true;
    }
    // Left to itself SDL turns SIGINT and SIGTERM into quit events, which the game never reads,
    // and the game could no longer be stopped from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    const char* name = nullptr; // SDL's default output
    if (device > 1) {
        name = SDL_GetAudioDeviceName(device - 1, 0);
        if (name == nullptr) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    if (Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, 2, bufferSamples, name, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(0);
    Mix_VolumeMusic(musicVolume);
    opened = true;
    return true;
}

uint32_t AudioDevice::loadEffect(const char* path, int maxPlaybacks) {
    if (!opened || maxPlaybacks < 1) {
        return 0;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) {
        return 0;
    }
    Mix_VolumeChunk(chunk, effectVolume);

    // Each effect gets channels of its own, so a burst of one effect never cuts off another.
    const int first = static_cast<int>(channelStarts.size());
    channelStarts.resize(channelStarts.size() + static_cast<size_t>(maxPlaybacks), 0);
    Mix_AllocateChannels(static_cast<int>(channelStarts.size()));
    effects.push_back({chunk, first, maxPlaybacks});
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

uint32_t AudioDevice::openLoopingStream(const char* path) {
    if (!opened) {
        return 0;
    }
    Mix_Music* music = Mix_LoadMUS(path);
    if (music == nullptr) {
        return 0;
    }
    streams.push_back(music);
    return static_cast<uint32_t>(streams.size());
}

void AudioDevice::playStream(uint32_t stream) {
    if (stream == 0 || stream > streams.size() || streams[stream - 1] == nullptr) {
        return;
    }
    Mix_PlayMusic(streams[stream - 1], -1);
}

void AudioDevice::freeStream(uint32_t stream) {
    if (stream == 0 || stream > streams.size() || streams[stream - 1] == nullptr) {
        return;
    }
    Mix_FreeMusic(streams[stream - 1]); // halts it first if it is the one playing
    streams[stream - 1] = nullptr;
}

void AudioDevice::pauseAll() {
    if (!opened) {
        return;
    }
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void AudioDevice::resumeAll() {
    if (!opened) {
        return;
    }
    Mix_ResumeMusic();
    Mix_Resume(-1);
}
