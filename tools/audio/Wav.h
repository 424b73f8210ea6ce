// Writes float samples as a 16-bit PCM RIFF/WAVE file.
#pragma once

#include <string>
#include <vector>

// Called by the generator's main for every file it makes. `samples` holds interleaved frames
// of `channels` values in [-1, 1]; values outside are clamped. Returns false if the file could
// not be written.
bool writeWav16(const std::string& path, const std::vector<float>& samples, int channels,
                int sampleRate);
