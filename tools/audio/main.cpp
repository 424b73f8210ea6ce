// zorvane_audio: synthesises the game's sound effects and the looping background music, and
// says how loud each sounds at the game's mixer volumes (the mix's balance).
// Usage: zorvane_audio <effects folder> <music WAV file>
// The build encodes the music WAV to MP3 afterwards.
#include "Dsp.h"
#include "Effects.h"
#include "Loudness.h"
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
        const double effectGain = AudioDevice::effectVolume / 128.0;
        const double musicGain = AudioDevice::musicVolume / 128.0;
        for (int id = 0; id < soundCount; ++id) {
            const std::string path = folder + "/" + soundFiles[id];
            const Samples effect = makeEffect(static_cast<SoundId>(id));
            if (!writeWav16(path, effect, 1, sampleRate)) {
                std::fprintf(stderr, "zorvane_audio: cannot write %s\n", path.c_str());
                return 1;
            }
            // The game plays a mono effect on both channels.
            Samples stereo;
            for (float s : effect) {
                stereo.insert(stereo.end(), {s, s});
            }
            std::printf("zorvane_audio: %-12s %6.1f LUFS at the game's effect volume\n",
                        soundFiles[id], integratedLoudness(stereo, 2, effectGain));
        }
        Samples music = renderLoop(composeTune(), tuneBars);
        normalizePeak(music, musicPeakDb);
        if (!writeWav16(argv[2], music, 2, sampleRate)) {
            std::fprintf(stderr, "zorvane_audio: cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("zorvane_audio: %-12s %6.1f LUFS integrated at the game's music volume\n",
                    "music", integratedLoudness(music, 2, musicGain));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorvane_audio: %s\n", e.what());
        return 1;
    }
    return 0;
}
