#include "sound/SoundBank.h"

namespace {
constexpr int firstOutput = 1;
constexpr int outputFrequency = 44100;

// Each effect's path, by SoundId.
constexpr const char* effectPaths[soundCount] = {
#define SOUND_EFFECT(id, file) "./audio/" file,
#include "sound/SoundEffects.def"
#undef SOUND_EFFECT
};

// The effects are loaded in this order, which is not the slot order.
constexpr SoundId loadOrder[soundCount] = {Draw2, Bounce1, Bounce2, Crash1, Bonus1, Pop1, Pop4};
} // namespace

SoundBank* SoundBank::instance() {
    static SoundBank* bank = new SoundBank();
    return bank;
}

void SoundBank::init() {
    device.open(firstOutput, outputFrequency);
    for (SoundId id : loadOrder) {
        samples[id] = device.loadEffect(effectPaths[id], maxPlaybacks);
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
    device.freeStream(music);
    music = device.openLoopingStream(path);
    device.playStream(music);
}

void SoundBank::pause() {
    device.pauseAll();
}

void SoundBank::resume() {
    device.resumeAll();
}
