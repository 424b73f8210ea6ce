#include "sound/SoundBank.h"

#include "files/GameData.h"

#include <cstdio>
#include <iterator>
#include <new>

namespace {
constexpr int firstOutput = 1;
constexpr int outputFrequency = 44100;

// Each effect's path, by SoundId.
constexpr const char* effectPaths[soundCount] = {
#define SOUND_EFFECT(id, file) DATA_FILE(AUDIO_FOLDER, file),
#include "play/SoundEffects.def"
#undef SOUND_EFFECT
};

// The effects are loaded in this order, which is not the slot order.
constexpr SoundId loadOrder[] = {Draw2, Bounce1, Bounce2, Crash1, Bonus1, Pop1, Pop4};

// Every effect of SoundEffects.def appears in loadOrder exactly once: a row added there without
// a place here stops the build.
constexpr bool loadsEachEffectOnce() {
    for (int id = 0; id < soundCount; ++id) {
        int times = 0;
        for (SoundId loaded : loadOrder) {
            times += loaded == id ? 1 : 0;
        }
        if (times != 1) {
            return false;
        }
    }
    return true;
}
static_assert(std::size(loadOrder) == soundCount && loadsEachEffectOnce(),
              "loadOrder must name every effect of SoundEffects.def once");

// Every effect sounds on channels of its own.
constexpr int channelsNeeded = soundCount * SoundBank::maxPlaybacks;
} // namespace

SoundBank* SoundBank::instance() {
    static SoundBank* bank = new SoundBank();
    return bank;
}

void SoundBank::init() {
    try {
        device.open(firstOutput, outputFrequency, channelsNeeded);
    } catch (const std::bad_alloc&) {
        close();
        std::fprintf(stderr, "zorvane: out of memory while opening the sound; the game plays "
                             "on without it\n");
        return;
    }
    for (SoundId id : loadOrder) {
        samples[id] = device.loadEffect(effectPaths[id], maxPlaybacks);
    }
}

void SoundBank::close() {
    device.close();
    for (uint32_t& sample : samples) {
        sample = 0;
    }
}

void SoundBank::play(SoundId id) {
    if (playObserver != nullptr) {
        playObserver(id);
    }
    // An effect that did not load plays nothing; the device is not even looked at.
    if (id < 0 || id >= soundCount || samples[id] == 0) {
        return;
    }
    device.playEffect(samples[id]);
}

void SoundBank::playMusic(const char* path) {
    device.playMusic(path);
}

void SoundBank::pause() {
    device.pauseAll();
}

void SoundBank::resume() {
    device.resumeAll();
}
