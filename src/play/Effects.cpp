#include "play/Effects.h"

namespace {
EffectListener listener = nullptr;
} // namespace

void setEffectListener(EffectListener l) {
    listener = l;
}

void playEffect(SoundId id) {
    if (listener != nullptr) {
        listener(id);
    }
}
