#include "Loudness.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {
constexpr double pi = 3.14159265358979323846;

// One second-order section, direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting's two stages at this sample rate, from their analogue prototypes: a high
// shelf of about +4 dB above 1.7 kHz (the head), then a high pass at 38 Hz.
Biquad headShelf() {
    const double k = std::tan(pi * 1681.974450955533 / sampleRate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad lowCut() {
    const double k = std::tan(pi * 38.13547087602444 / sampleRate);
    const double q = 0.5003270373238773;
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double lufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare)
                          : -std::numeric_limits<double>::infinity();
}
} // namespace

double integratedLoudness(const Samples& samples, int channels, double gain) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    // The K-weighted power of each frame, summed over the channels (all weighted 1).
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = headShelf();
        Biquad cut = lowCut();
        for (size_t i = 0; i < frames; ++i) {
            const double y = cut.step(shelf.step(gain * samples[i * channels + c]));
            power[i] += y * y;
        }
    }
    const size_t block = static_cast<size_t>(0.4 * sampleRate);
    if (frames < block) {
        double sum = 0;
        for (double p : power) {
            sum += p;
        }
        return lufs(frames > 0 ? sum / static_cast<double>(frames) : 0);
    }
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= frames; start += block / 4) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i) {
            sum += power[i];
        }
        blocks.push_back(sum / static_cast<double>(block));
    }
    // The absolute gate, then the relative one 10 LU under the mean of what passed it.
    const auto gatedMean = [&blocks](double threshold) {
        double sum = 0;
        size_t count = 0;
        for (double z : blocks) {
            if (lufs(z) > threshold) {
                sum += z;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    return lufs(gatedMean(lufs(gatedMean(-70)) - 10));
}
