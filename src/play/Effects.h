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

// The world's effects leave it through one listener: the game sends them to its sound bank; a
// replay checked with no window sends them nowhere, and tests listen to count them.
using EffectListener = void (*)(SoundId id);
// Returns the listener it replaces.
EffectListener setEffectListener(EffectListener listener);

// Hands the effect to the listener, if there is one.
void playEffect(SoundId id);
