/*
 * Writes sine tones as WAV or MP3 files and measures recorded output, so that a test can tell by
 * level, pitch and length which tone was played. makeAudioFolder gives each effect a tone of its
 * own; after a run, waitForOutput and then readDiskOutput turn the raw file into samples for the
 * measuring functions, whose ranges are sample indices at 44100 Hz.
 */
#include "AudioFixtures.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr int rate = 44100;

// Low byte first whatever the host's byte order, as WAV requires: 0x1234 goes out as 34 12.
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}
} // namespace

double effectHz(SoundId id) {
    return 500.0 + 100.0 * id;
}
int effectMs(SoundId id) {
    return 300 + 40 * id;
}

std::vector<SoundId> allSounds() {
    std::vector<SoundId> all;
    for (int id = 0; id < soundCount; ++id) {
        all.push_back(static_cast<SoundId>(id));
    }
    return all;
}

void writeToneWav(const std::string& path, double hz, int ms) {
    // 400 ms gives 17640 frames. The product is formed in int, so ms must stay below about 48000.
    const uint32_t frames = static_cast<uint32_t>(rate * ms / 1000);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 36 for the rest of the header, plus 2 a sample.
    put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const double v = toneAmplitude * std::sin(2 * M_PI * hz * i / rate);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
    }
}

bool writeToneMp3(const std::string& path, double hz, int ms) {
    const std::string wav = path + ".source.wav";
    writeToneWav(wav, hz, ms);
    // The paths stand in single quotes for the shell, so they must not contain one.
    const std::string command = "lame --quiet -b 128 '" + wav + "' '" + path + "'";
    const bool made = std::system(command.c_str()) == 0;
    unlink(wav.c_str());
    return made;
}

bool makeAudioFolder(const std::string& folder, const std::vector<SoundId>& effects,
                     bool withMusic) {
    const std::string audio = folder + "/audio";
    mkdir(audio.c_str(), 0755);
    for (SoundId id : effects) {
        writeToneWav(audio + "/" + soundFiles[id], effectHz(id), effectMs(id));
    }
    return !withMusic || writeToneMp3(audio + "/backgroundmusic.mp3", musicHz, musicMs);
}

std::vector<float> readDiskOutput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> left;
    int16_t frame[2];
    // A frame cut short at the end of a file still being written ends the loop.
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        left.push_back(static_cast<float>(frame[0]) / 32768.0f);
    }
    return left;
}

bool waitForOutput(const std::string& path, double seconds) {
    // Four bytes a stereo frame, so 2 s means 352800 bytes. A file not there yet counts as too
    // short, and 600 waits of 50 ms give up after about 30 s.
    const off_t wanted = static_cast<off_t>(seconds * rate) * 4;
    for (int i = 0; i < 600; ++i) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && st.st_size >= wanted) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

long firstSoundAbove(const std::vector<float>& samples, float level, long from) {
    for (long i = from; i < static_cast<long>(samples.size()); ++i) {
        if (std::fabs(samples[i]) > level) {
            return i;
        }
    }
    return -1;
}

double rms(const std::vector<float>& samples, long from, long count) {
    double sum = 0;
    long n = 0;
    for (long i = from; i < from + count && i < static_cast<long>(samples.size()); ++i) {
        sum += samples[i] * samples[i];
        ++n;
    }
    // A range running past the end is averaged over the samples there are.
    return n == 0 ? 0 : std::sqrt(sum / n);
}

double pitch(const std::vector<float>& samples, long from, long count) {
    long crossings = 0;
    const long end = std::min(from + count, static_cast<long>(samples.size()));
    for (long i = from + 1; i < end; ++i) {
        // Zero counts as positive, so 1, 0, -1 is one crossing.
        if ((samples[i - 1] < 0) != (samples[i] < 0)) {
            ++crossings;
        }
    }
    // Two crossings make a cycle: 44 of them in 4410 samples give 220 Hz.
    return end - from < 2 ? 0 : crossings * 0.5 * rate / static_cast<double>(end - from);
}
