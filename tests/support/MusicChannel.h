#pragma once
#include "sound/AudioDevice.h"

// What SDL_mixer says of a device's music, which loops on a mixer channel of its own: whether
// that channel is sounding the device's music, and whether it is held. 1 or 0, as SDL_mixer
// counts.
int musicPlaying(const AudioDevice& device);
int musicPaused(const AudioDevice& device);

// The length of the device's music in memory (16-bit stereo at 44100 Hz), 0 without music.
double musicSeconds(const AudioDevice& device);
