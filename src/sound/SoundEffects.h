#pragma once
#include "play/Effects.h"

// Each effect's file name in the game's audio folder, by SoundId.
constexpr const char* soundFiles[soundCount] = {
#define SOUND_EFFECT(id, file) file,
#include "play/SoundEffects.def"
#undef SOUND_EFFECT
};
