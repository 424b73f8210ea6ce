// Building blocks for the sound generator: oscillators, noise, envelopes, filters and buffer
// helpers. Everything works on float samples at one fixed rate, one sample per call.
#pragma once

#include <cstdint>
#include <vector>

constexpr int sampleRate = 44100;
constexpr double pi = 3.14159265358979323846;

using Samples = std::vector<float>;

// Number of samples in a stretch of time, rounded to the nearest sample.
int samplesFor(double seconds);

// Frequency in Hz of a MIDI note number (69 is A4 at 440 Hz).
double noteFrequency(double midi);

// Converts decibels relative to full scale into a linear gain.
double dbToGain(double db);

// A phase accumulator shared by the oscillators below. Each oscillator call reads the phase,
// then advances it by one sample at the given frequency, so the frequency may change freely
// from sample to sample (glides, vibrato) without jumps in the waveform.
struct Oscillator {
    double phase = 0.0; // in cycles, kept in [0, 1)
};

float sine(Oscillator& osc, double freq);
float triangle(Oscillator& osc, double freq);
// Sawtooth and pulse are band-limited with polyBLEP corrections so high notes do not alias.
float saw(Oscillator& osc, double freq);
float pulse(Oscillator& osc, double freq, double duty);

// White noise in [-1, 1] from a small deterministic generator: the same seed gives the same
// sound on every build.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float next();
};

// Attack, decay, sustain and release, evaluated in closed form from the note's age, so a voice
// needs no envelope state. The attack is a raised cosine and the release a squared ramp, both
// starting and ending with zero slope or zero level, which keeps note edges free of clicks.
struct Envelope {
    double attack = 0.005; // seconds from 0 to full level
    double decay = 0.1;    // time constant of the fall towards the sustain level
    double sustain = 0.7;  // level held while the note is down
    double release = 0.05; // seconds from the level at note-off down to 0
    double level(double age, double gate) const;
    double length(double gate) const { return gate + release; }
};

// Zavalishin's state-variable filter (trapezoidal integration): stable at any cutoff and safe
// to sweep every sample. One call gives low-, band- and high-pass outputs together.
struct StateVariableFilter {
    double ic1 = 0.0;
    double ic2 = 0.0;
    struct Out {
        float low;
        float band;
        float high;
    };
    Out process(float x, double cutoff, double q);
};

// A gentle one-pole low-pass, used in feedback paths and for smoothing.
struct OnePole {
    double z = 0.0;
    float lowpass(float x, double cutoff);
};

// Scales the buffer so its largest magnitude sits at the given level in dBFS.
void normalizePeak(Samples& s, double dbfs);

// Raised-cosine fades over the first and last stretch, so the first and last samples are 0.
void fadeEdges(Samples& s, double fadeIn, double fadeOut);
