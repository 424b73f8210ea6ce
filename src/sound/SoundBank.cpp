#include "sound/SoundBank.h"

#include "files/FreshStart.h"
#include "files/GameData.h"

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <new>
#include <string>

namespace {
constexpr int firstOutput = 1;
constexpr int outputFrequency = 44100;

// An effect's path is the audio folder's prefix and its file name (soundFiles); the longest
// path fits effectPathSize, which the build checks.
constexpr const char audioPrefix[] = DATA_FILE(AUDIO_FOLDER, "");
constexpr std::size_t effectPathSize = 64;

constexpr bool everyEffectPathFits() {
    for (const char* file : soundFiles) {
        if (sizeof audioPrefix + std::char_traits<char>::length(file) > effectPathSize) {
            return false;
        }
    }
    return true;
}
static_assert(everyEffectPathFits(), "an effect's path is longer than effectPathSize");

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
    // Back as made: every sound stopped, the output closed and every effect forgotten.
    static const FreshStart freshStart([] { bank->close(); });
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
        char path[effectPathSize];
        std::snprintf(path, sizeof path, "%s%s", audioPrefix, soundFiles[id]);
        samples[id] = device.loadEffect(path, maxPlaybacks);
    }
}

void SoundBank::close() {
    device.close();
    for (uint32_t& sample : samples) {
        sample = 0;
    }
}

void SoundBank::play(SoundId id) {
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
