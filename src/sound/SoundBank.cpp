#include "sound/SoundBank.h"

#include "sound/AudioDevice.h"

namespace {
constexpr int firstOutput = 1;
constexpr int outputFrequency = 44100;
} // namespace

SoundBank* SoundBank::instance() {
    static SoundBank* bank = new SoundBank();
    return bank;
}

void SoundBank::init() {
    AudioDevice* device = AudioDevice::instance();
    device->open(firstOutput, outputFrequency);
    // Loaded in this order, which is not the slot order.
    samples[Draw2] = device->loadEffect("./audio/draw2.wav", maxPlaybacks);
    samples[Bounce1] = device->loadEffect("./audio/bounce1.wav", maxPlaybacks);
    samples[Bounce2] = device->loadEffect("./audio/bounce2.wav", maxPlaybacks);
    samples[Crash1] = device->loadEffect("./audio/crash1.wav", maxPlaybacks);
    samples[Bonus1] = device->loadEffect("./audio/bonus1.wav", maxPlaybacks);
    samples[Pop1] = device->loadEffect("./audio/pop1.wav", maxPlaybacks);
    samples[Pop4] = device->loadEffect("./audio/pop4.wav", maxPlaybacks);
}

void SoundBank::play(SoundId id) {
    if (playObserver != nullptr) {
        playObserver(id);
    }
    // An effect that did not load plays nothing; the device is not even looked at.
    if (id < 0 || id >= soundCount || samples[id] == 0) {
        return;
    }
    AudioDevice::instance()->playEffect(samples[id]);
}

void SoundBank::playMusic(const char* path) {
    AudioDevice* device = AudioDevice::instance();
    device->freeStream(music);
    music = device->openLoopingStream(path);
    device->playStream(music);
}
