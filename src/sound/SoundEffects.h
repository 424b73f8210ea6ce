#pragma once

// The seven effects, by their slot in the bank, numbered in the order of SoundEffects.def.
enum SoundId : int {
#define SOUND_EFFECT(id, file) id,
#include "sound/SoundEffects.def"
#undef SOUND_EFFECT
};

constexpr int soundCount = 0
#define SOUND_EFFECT(id, file) +1
#include "sound/SoundEffects.def"
#undef SOUND_EFFECT
    ;

// Each effect's file name in the game's audio folder, by SoundId.
constexpr const char* soundFiles[soundCount] = {
#define SOUND_EFFECT(id, file) file,
#include "sound/SoundEffects.def"
#undef SOUND_EFFECT
};
