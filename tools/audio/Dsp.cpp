/*
 * Generates, shapes and filters sound one sample at a time, with helpers that rework a whole
 * buffer in place. Oscillators, noise and filters carry their state from call to call, so separate
 * voices need separate objects and samples must be asked for in order. The envelope has no such
 * state and can be evaluated at any age.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * sampleRate));
}

double noteFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

namespace {

// Returns the current phase and moves it one sample on.
double step(Oscillator& osc, double freq, double& increment) {
    increment = freq / sampleRate;
    const double t = osc.phase;
    osc.phase += increment;
    // Subtracting the floor wraps the phase into one cycle even when a step spans more than a
    // cycle or runs backwards.
    osc.phase -= std::floor(osc.phase);
    return t;
}

// polyBLEP: a two-sample polynomial that smooths the jump of a naive waveform at phase 0.
double polyBlep(double t, double dt) {
    if (dt <= 0.0) {
        return 0.0;
    }
    if (t < dt) {
        t /= dt;
        // With dt = 0.1, t = 0.05 gives -0.25 here and t = 0.95 gives +0.25 below; added to a
        // rising jump, these round off both sides.
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

float sine(Oscillator& osc, double freq) {
    double dt;
    return static_cast<float>(std::sin(2.0 * pi * step(osc, freq, dt)));
}

float triangle(Oscillator& osc, double freq) {
    double dt;
    const double t = step(osc, freq, dt);
    return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
}

float saw(Oscillator& osc, double freq) {
    double dt;
    const double t = step(osc, freq, dt);
    // The saw drops from 1 to -1 at the wrap, so the correction for a rising jump is subtracted.
    return static_cast<float>(2.0 * t - 1.0 - polyBlep(t, dt));
}

float pulse(Oscillator& osc, double freq, double duty) {
    double dt;
    const double t = step(osc, freq, dt);
    double v = t < duty ? 1.0 : -1.0;
    v += polyBlep(t, dt);
    // The pulse also falls at `duty`; shifting the phase brings that jump to 0, where polyBlep
    // expects it.
    double shifted = t - duty;
    shifted -= std::floor(shifted);
    v -= polyBlep(shifted, dt);
    // Remove the DC offset of an uneven duty cycle.
    return static_cast<float>(v - (2.0 * duty - 1.0));
}

// The state must not be 0, since the shifts would keep it there and every sample would be -1.
float Noise::next() {
    // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state / 2147483647.5 - 1.0);
}

double Envelope::level(double age, double gate) const {
    auto held = [this](double t) {
        if (t < attack) {
            return 0.5 - 0.5 * std::cos(pi * t / attack);
        }
        return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    };
    if (age < 0.0) {
        return 0.0;
    }
    if (age < gate) {
        return held(age);
    }
    // With a zero release this returns first, so the division below is never by zero.
    if (age >= gate + release) {
        return 0.0;
    }
    const double x = 1.0 - (age - gate) / release;
    // Release starts from the level reached at note-off, so a note let go during its attack
    // doesn't jump. Halfway through, a quarter of that level remains.
    return held(gate) * x * x;
}

StateVariableFilter::Out StateVariableFilter::process(float x, double cutoff, double q) {
    // The upper limit, 19845 Hz, keeps the tangent below its pole at half the sample rate.
    cutoff = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
    const double g = std::tan(pi * cutoff / sampleRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    // The states move on only after v1 and v2 have been computed from their old values.
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
}

float OnePole::lowpass(float x, double cutoff) {
    // The exponential turns the cutoff into a share of the remaining gap to close per sample,
    // about 0.13 at 1000 Hz.
    const double a = 1.0 - std::exp(-2.0 * pi * cutoff / sampleRate);
    z += a * (x - z);
    return static_cast<float>(z);
}

void normalizePeak(Samples& s, double dbfs) {
    float peak = 0.0f;
    for (float v : s) {
        peak = std::max(peak, std::fabs(v));
    }
    // An empty or silent buffer has no peak to scale by and stays as it is.
    if (peak <= 0.0f) {
        return;
    }
    const float gain = static_cast<float>(dbToGain(dbfs) / peak);
    for (float& v : s) {
        v *= gain;
    }
}

void fadeEdges(Samples& s, double fadeIn, double fadeOut) {
    const int n = static_cast<int>(s.size());
    const int in = std::min(n, std::max(2, samplesFor(fadeIn)));
    const int out = std::min(n, std::max(2, samplesFor(fadeOut)));
    for (int i = 0; i < in; ++i) {
        s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(pi * i / (in - 1)));
    }
    // Mirrors the fade-in from the last sample backwards. Where a short buffer makes the fades
    // overlap, both gains apply.
    for (int i = 0; i < out; ++i) {
        s[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(pi * i / (out - 1)));
    }
}
