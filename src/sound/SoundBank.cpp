#include "sound/SoundBank.h"

SoundBank* SoundBank::instance() {
    static SoundBank* bank = new SoundBank();
    return bank;
}

void SoundBank::play(SoundId id) {
    if (playObserver != nullptr) {
        playObserver(id);
    }
}
