/*
 * Asks SDL_mixer about the device's music channel, and answers 0 for a device without music.
 */
#include "support/MusicChannel.h"

#include <SDL_mixer.h>

int musicPlaying(const AudioDevice& device) {
    // A paused channel still counts as playing. The chunk is compared because the channel could
    // hold another sound.
    return device.music != nullptr && Mix_Playing(device.musicChannel) != 0 &&
                   Mix_GetChunk(device.musicChannel) == device.music
               ? 1
               : 0;
}

int musicPaused(const AudioDevice& device) {
    return device.music != nullptr ? Mix_Paused(device.musicChannel) : 0;
}

double musicSeconds(const AudioDevice& device) {
    // Four bytes per stereo frame: 352800 bytes last 2 seconds.
    return device.music != nullptr ? device.music->alen / (44100.0 * 4) : 0;
}
