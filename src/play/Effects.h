#pragma once

// The world's sound effects, by their slot in the bank, numbered in the order of
// SoundEffects.def.
enum SoundId : int {
#define SOUND_EFFECT(id, file) id,
#include "play/SoundEffects.def"
#undef SOUND_EFFECT
};

constexpr int soundCount = 0
#define SOUND_EFFECT(id, file) +1
#include "play/SoundEffects.def"
#undef SOUND_EFFECT
    ;

// A world's effects leave it through its one listener (World::effects): the game's world sends
// them to its sound bank, a replay shown in the window to the same; a replay checked with no
// window, or beside the game, sends them nowhere, and tests listen to count them.
using EffectListener = void (*)(SoundId id);

// Hands the effect to the listener, if there is one.
inline void playEffect(EffectListener listener, SoundId id) {
    if (listener != nullptr) {
        listener(id);
    }
}
