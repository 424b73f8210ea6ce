/*
 * Holds one process-wide effect listener; setting another returns the former, so a caller can
 * restore it.
 */
#include "play/Effects.h"

namespace {
EffectListener listener = nullptr;
} // namespace

EffectListener setEffectListener(EffectListener l) {
    const EffectListener before = listener;
    listener = l;
    return before;
}

void playEffect(SoundId id) {
    if (listener != nullptr) {
        listener(id);
    }
}
