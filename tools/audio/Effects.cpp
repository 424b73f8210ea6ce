#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace {

// Every effect ends the same way: short fades against clicks, then the shared peak level.
Samples finish(Samples s, double fadeIn, double fadeOut) {
    fadeEdges(s, fadeIn, fadeOut);
    normalizePeak(s, effectPeakDb);
    return s;
}

double seconds(int i) {
    return static_cast<double>(i) / sampleRate;
}

// A bell-like strike: a few inharmonic partials, the higher ones dying faster.
double bell(double t, double freq, double tau) {
    static const double ratios[] = {1.0, 2.76, 5.4};
    static const double gains[] = {1.0, 0.3, 0.1};
    double v = 0.0;
    for (int p = 0; p < 3; ++p) {
        v += gains[p] * std::sin(2.0 * pi * freq * ratios[p] * t) * std::exp(-t * (p + 1) / tau);
    }
    return v;
}

} // namespace

Samples makeDrawSound() {
    const double length = 0.38;
    Samples s(samplesFor(length));
    Noise noise{0x2468aceu};
    StateVariableFilter band;
    Oscillator tone;
    Oscillator zip;
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = seconds(static_cast<int>(i)) / length;
        // The noise band and a faint tone both glide upward, like something being stretched.
        const double q = 2.5;
        const float air = band.process(noise.next(), 350.0 * std::pow(9.0, x), q).band / q;
        const float body = triangle(tone, 190.0 * std::pow(2.6, x));
        // A ripple whose rate climbs with the stretch gives the zipper texture.
        const float ripple = 0.6f + 0.4f * sine(zip, 35.0 + 85.0 * x);
        const double swell = std::sin(0.5 * pi * std::min(1.0, x / 0.25));
        const double env = swell * swell * std::pow(1.0 - x, 1.3);
        s[i] = static_cast<float>(env * ripple * (air + 0.08 * body));
    }
    return finish(s, 0.004, 0.03);
}

Samples makeBonusSound() {
    // A quick rising arpeggio, C6 E6 G6 C7, the last note left to ring.
    const double notes[] = {84, 88, 91, 96};
    const double spacing = 0.055;
    Samples s(samplesFor(0.95));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = seconds(static_cast<int>(i));
        double v = 0.0;
        for (int n = 0; n < 4; ++n) {
            const double age = t - n * spacing;
            if (age >= 0.0) {
                const double tau = n == 3 ? 0.35 : 0.12;
                const double attack = std::min(1.0, age / 0.002);
                v += attack * bell(age, noteFrequency(notes[n]), tau) * (n == 3 ? 1.0 : 0.7);
            }
        }
        s[i] = static_cast<float>(v);
    }
    return finish(s, 0.002, 0.08);
}

Samples makeBounceBoing() {
    // A low sine whose pitch drops and wobbles like a spring, brightened by self-modulation
    // at the strike.
    Samples s(samplesFor(0.42));
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = seconds(static_cast<int>(i));
        const double wobble = 0.22 * std::exp(-t / 0.12) * std::sin(2.0 * pi * 17.0 * t);
        const double freq = 230.0 * (1.0 + 0.8 * std::exp(-t / 0.018)) * (1.0 + wobble);
        phase += freq / sampleRate;
        const double bright = 1.6 * std::exp(-t / 0.04);
        const double angle = 2.0 * pi * phase;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.11);
        s[i] = static_cast<float>(env * std::sin(angle + bright * std::sin(angle)));
    }
    return finish(s, 0.002, 0.05);
}

Samples makeBouncePluck() {
    // A Karplus-Strong string: a burst of filtered noise circulating in a short delay line
    // with a damping average. A short falling chirp on top makes it snap like rubber.
    const int period = 66; // about 668 Hz
    std::vector<float> line(period);
    Noise noise{0x51f15eedu};
    OnePole soften;
    for (float& v : line) {
        v = soften.lowpass(noise.next(), 4000.0);
    }
    Samples s(samplesFor(0.34));
    Oscillator chirp;
    float previous = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = seconds(static_cast<int>(i));
        const size_t k = i % period;
        const float current = line[k];
        line[k] = 0.497f * (current + previous);
        previous = current;
        const double snapFreq = 680.0 * (1.0 + 1.2 * std::exp(-t / 0.012));
        const double snap = 0.5 * sine(chirp, snapFreq) * std::exp(-t / 0.03);
        const double env = std::exp(-t / 0.09);
        s[i] = static_cast<float>(env * current + snap);
    }
    return finish(s, 0.002, 0.05);
}

Samples makeCrashSound() {
    const double length = 1.9;
    Samples s(samplesFor(length));
    Noise noise{0xc0ffee11u};
    StateVariableFilter crashFilter;
    StateVariableFilter toneFilter;
    Oscillator thud;
    Oscillator tone;
    Oscillator vibrato;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = seconds(static_cast<int>(i));
        const double x = t / length;
        // The thud: a deep sine sinking in pitch.
        const double thudFreq = 38.0 + 80.0 * std::exp(-t / 0.08);
        const double thudPart = sine(thud, thudFreq) * std::exp(-t / 0.28);
        // The crash: noise whose brightness closes down quickly.
        const double cutoff = 300.0 + 6000.0 * std::exp(-t / 0.15);
        const double crashPart =
            crashFilter.process(noise.next(), cutoff, 0.8).low * std::exp(-t / 0.2);
        // The falling tone: a soft sawtooth sliding down three octaves with a sad vibrato.
        const double wobble = 1.0 + 0.03 * sine(vibrato, 6.5);
        const double toneFreq = 520.0 * std::pow(2.0, -3.0 * x) * wobble;
        const double toneEnv =
            std::min(1.0, std::max(0.0, (t - 0.04) / 0.08)) * std::pow(1.0 - x, 1.4);
        const double tonePart = toneFilter.process(saw(tone, toneFreq), 1800.0, 0.7).low * toneEnv;
        s[i] = static_cast<float>(0.9 * thudPart + 0.8 * crashPart + 0.35 * tonePart);
    }
    return finish(s, 0.002, 0.1);
}

Samples makeBonusPop() {
    // A small bubble: a sine sweeping quickly upward as it closes, gone in a blink.
    Samples s(samplesFor(0.14));
    Oscillator osc;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = seconds(static_cast<int>(i));
        const double freq = 1500.0 - 1000.0 * std::exp(-t / 0.025);
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.03);
        s[i] = static_cast<float>(env * sine(osc, freq));
    }
    return finish(s, 0.002, 0.03);
}

Samples makeEnemyPop() {
    // A heavier bubble an octave and more below, with a dull triangle body and a sub thump.
    Samples s(samplesFor(0.3));
    Oscillator pop;
    Oscillator body;
    Oscillator sub;
    OnePole darken;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = seconds(static_cast<int>(i));
        const double freq = 330.0 - 200.0 * std::exp(-t / 0.035);
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.065);
        const double dark = darken.lowpass(triangle(body, freq * 0.5), 600.0);
        const double thump = sine(sub, 55.0 + 40.0 * std::exp(-t / 0.02)) * std::exp(-t / 0.05);
        s[i] = static_cast<float>(env * (sine(pop, freq) + 0.6 * dark) + 0.5 * thump);
    }
    return finish(s, 0.002, 0.05);
}

Samples makeEffect(SoundId id) {
    switch (id) {
    case Draw2:
        return makeDrawSound();
    case Bonus1:
        return makeBonusSound();
    case Bounce1:
        return makeBounceBoing();
    case Bounce2:
        return makeBouncePluck();
    case Crash1:
        return makeCrashSound();
    case Pop1:
        return makeBonusPop();
    case Pop4:
        return makeEnemyPop();
    }
    return Samples();
}
