#pragma once
#include "sound/SoundBank.h"
#include "support/FreshFolder.h"

#include <string>
#include <vector>

// Fixture sounds for the audio tests, made on the spot: sine tones written as WAV, and as MP3
// through the lame encoder. All tones peak at 0.7 of full scale.

constexpr double toneAmplitude = 0.7;

// The fixture effect of each SoundId: a tone of its own pitch and length, so the output and
// the loaded data show which file went where.
double effectHz(SoundId id);
int effectMs(SoundId id);

// The fixture music: a low tone, short so that the output shows it loop.
constexpr double musicHz = 220;
constexpr int musicMs = 400;

// A 16-bit mono 44100 Hz PCM WAV file holding a sine tone.
void writeToneWav(const std::string& path, double hz, int ms);

// The same tone encoded as MP3 with lame. Returns false if lame fails.
bool writeToneMp3(const std::string& path, double hz, int ms);

// Makes folder/audio/ with the fixture effects named in `effects` and, if withMusic, the music
// as backgroundmusic.mp3. Returns false if a file could not be made.
bool makeAudioFolder(const std::string& folder, const std::vector<SoundId>& effects,
                     bool withMusic);
std::vector<SoundId> allSounds();

// What SDL's "disk" audio driver wrote: 16-bit stereo at 44100 Hz. Returns the left channel
// scaled to -1..1.
std::vector<float> readDiskOutput(const std::string& path);

// Waits until the file holds at least `seconds` of disk-driver output. Returns false if that
// has not happened within a generous bound.
bool waitForOutput(const std::string& path, double seconds);

// Sample index of the first sample louder than `level`, or -1.
long firstSoundAbove(const std::vector<float>& samples, float level, long from = 0);

// Root mean square over samples [from, from + count).
double rms(const std::vector<float>& samples, long from, long count);

// The pitch over samples [from, from + count) from its zero crossings, in Hz.
double pitch(const std::vector<float>& samples, long from, long count);
