#pragma once
#include "sound/AudioDevice.h"
#include "sound/SoundEffects.h"

#include <cstdint>

// Owns all audio: the seven effects and the looping music, played through the AudioDevice.
// Every failure is silent: a missing device or file only leaves that sound out, and nothing in
// the sound ends the game. Running out of memory while the sound starts leaves the whole game
// silent, with one line on standard error.
class SoundBank {
  public:
    AudioDevice device;                // the output everything plays through
    uint32_t samples[soundCount] = {}; // effect handles by SoundId, 0 where loading failed

    // At most this many playbacks of one effect sound at once; a further one takes over the
    // playback that started first.
    static constexpr int maxPlaybacks = 4;

    // Creates the bank on first call.
    static SoundBank* instance();

    // Opens the default output at 44100 Hz and loads the seven effects from ./audio/, once.
    void init();

    // Stops every sound and closes the output, forgetting every effect; init opens it anew.
    void close();

    // Starts one playback of an effect from its beginning.
    void play(SoundId id);

    // Replaces the music with the file at `path`, looping forever.
    void playMusic(const char* path);

    // While the window is hidden the music and the effects hold where they stand; they go on
    // from there when it shows again.
    void pause();
    void resume();
};
