// zorvane_audio: synthesises the game's sound effects and the looping background music.
// Usage: zorvane_audio <effects folder> <music WAV file>
// The build encodes the music WAV to MP3 afterwards.
#include "Dsp.h"
#include "Effects.h"
#include "Sequencer.h"
#include "Tune.h"
#include "Wav.h"
#include "sound/AudioDevice.h" // musicPeakDb: the music sits well below the effects

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <effects folder> <music WAV file>\n", argv[0]);
        return 2;
    }
    try {
        const std::string folder = argv[1];
        for (int id = 0; id < soundCount; ++id) {
            const std::string path = folder + "/" + soundFiles[id];
            if (!writeWav16(path, makeEffect(static_cast<SoundId>(id)), 1, sampleRate)) {
                std::fprintf(stderr, "zorvane_audio: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        Samples music = renderLoop(composeTune(), tuneBars);
        normalizePeak(music, musicPeakDb);
        if (!writeWav16(argv[2], music, 2, sampleRate)) {
            std::fprintf(stderr, "zorvane_audio: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorvane_audio: %s\n", e.what());
        return 1;
    }
    return 0;
}
