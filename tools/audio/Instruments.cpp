/*
 * Renders single notes: playNote picks the voice for the note's instrument, then scales its
 * samples by the velocity. The pitched voices run oscillators through a low-pass filter and shape
 * the result with an envelope; they size the buffer from the held time plus the release, so it can
 * outlast the note's place on the grid. The drums have fixed lengths and take at most a noise
 * seed. Oscillators and filters are local to each call, so no state passes between notes. Gain,
 * pan and echo are left to the sequencer, which reads them from mixSlotFor.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace {

double gateSeconds(const Note& note) {
    return note.steps * stepSamples / static_cast<double>(sampleRate);
}

double age(size_t i) {
    return static_cast<double>(i) / sampleRate;
}

// Pulse lead with a touch of sawtooth, a filter that closes after the attack and a vibrato
// that eases in on held notes.
Samples lead(const Note& note) {
    const Envelope env{0.006, 0.18, 0.55, 0.09};
    const double gate = gateSeconds(note);
    Samples s(samplesFor(env.length(gate)));
    Oscillator a, b, lfo;
    StateVariableFilter filter;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = age(i);
        // The depth is in semitones: zero until 0.15 s, then rising to 0.12 at 0.35 s. A note of
        // 1.65 steps ends its gate at about 0.196 s and so barely wavers.
        const double depth = 0.12 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        const double freq = noteFrequency(note.midi + depth * sine(lfo, 5.5));
        // The sawtooth runs about 5 cents sharp of the pulse, so the two drift slowly against each
        // other. The weights add up to 1.
        const float raw = 0.7f * pulse(a, freq, 0.3) + 0.3f * saw(b, freq * 1.003);
        // Falls from 4800 Hz towards 1600 Hz and is near 2780 Hz after 0.1 s.
        const double cutoff = 1600.0 + 3200.0 * std::exp(-t / 0.1);
        s[i] = static_cast<float>(filter.process(raw, cutoff, 0.9).low * env.level(t, gate));
    }
    return s;
}

// Sawtooth bass with a plucky filter sweep and a sine underneath for weight.
Samples bass(const Note& note) {
    const Envelope env{0.003, 0.12, 0.45, 0.04};
    const double gate = gateSeconds(note);
    Samples s(samplesFor(env.length(gate)));
    Oscillator a, sub;
    StateVariableFilter filter;
    const double freq = noteFrequency(note.midi);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = age(i);
        const double cutoff = 220.0 + 1500.0 * std::exp(-t / 0.07);
        // The sine is added after the filter, so the fundamental keeps its weight as the cutoff
        // sinks from 1720 Hz towards 220 Hz.
        const float raw = filter.process(saw(a, freq), cutoff, 1.3).low + 0.5f * sine(sub, freq);
        s[i] = static_cast<float>(raw * env.level(t, gate));
    }
    return s;
}

// Short off-beat chord stabs: triangle and sawtooth through a fixed low-pass.
Samples stab(const Note& note) {
    const Envelope env{0.003, 0.09, 0.15, 0.05};
    const double gate = gateSeconds(note);
    Samples s(samplesFor(env.length(gate)));
    Oscillator a, b;
    StateVariableFilter filter;
    const double freq = noteFrequency(note.midi);
    for (size_t i = 0; i < s.size(); ++i) {
        const float raw = triangle(a, freq) + 0.5f * saw(b, freq * 0.998);
        s[i] = static_cast<float>(filter.process(raw, 2200.0, 0.7).low * env.level(age(i), gate));
    }
    return s;
}

// A soft pad of two detuned sawtooths that swells in and fades slowly.
Samples pad(const Note& note) {
    const Envelope env{0.18, 1.0, 0.85, 0.35};
    const double gate = gateSeconds(note);
    Samples s(samplesFor(env.length(gate)));
    Oscillator a, b;
    StateVariableFilter filter;
    const double freq = noteFrequency(note.midi);
    for (size_t i = 0; i < s.size(); ++i) {
        // Multiplying and dividing by the same ratio puts the two about 6 cents either side of the
        // note, so the pitch stays centred. At 440 Hz they beat about three times a second.
        const float raw = saw(a, freq * 1.0035) + saw(b, freq / 1.0035);
        s[i] = static_cast<float>(filter.process(raw, 1100.0, 0.7).low * env.level(age(i), gate));
    }
    return s;
}

// Quick square-wave arpeggio notes in the old home-computer style.
Samples arp(const Note& note) {
    const Envelope env{0.002, 0.07, 0.1, 0.04};
    const double gate = gateSeconds(note);
    Samples s(samplesFor(env.length(gate)));
    Oscillator a;
    OnePole soften;
    const double freq = noteFrequency(note.midi);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<float>(soften.lowpass(pulse(a, freq, 0.5), 3000.0) *
                                  env.level(age(i), gate));
    }
    return s;
}

// Drums are fixed-length hits; a short fade at the end lets each one finish on silence.
Samples kick() {
    Samples s(samplesFor(0.32));
    Oscillator a;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = age(i);
        s[i] =
            static_cast<float>(sine(a, 45.0 + 110.0 * std::exp(-t / 0.03)) * std::exp(-t / 0.13));
    }
    // At 0.32 s the decay still leaves about 8 % of the level, which would click if cut off there.
    fadeEdges(s, 0.001, 0.03);
    return s;
}

// Noise above about 1500 Hz over a 185 Hz tone that dies sooner. The same seed gives the same hit.
Samples snare(uint32_t seed) {
    Samples s(samplesFor(0.22));
    Oscillator body;
    Noise noise{seed};
    StateVariableFilter filter;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = age(i);
        const double rattle = filter.process(noise.next(), 1500.0, 0.7).high * std::exp(-t / 0.07);
        const double tone = 0.5 * sine(body, 185.0) * std::exp(-t / 0.05);
        s[i] = static_cast<float>(rattle + tone);
    }
    fadeEdges(s, 0.001, 0.03);
    return s;
}

Samples hat(uint32_t seed) {
    Samples s(samplesFor(0.09));
    Noise noise{seed};
    StateVariableFilter filter;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = age(i);
        s[i] = static_cast<float>(filter.process(noise.next(), 7500.0, 0.7).high *
                                  std::exp(-t / 0.022));
    }
    // The fade-in is half that of the other drums, to keep the tick sharp.
    fadeEdges(s, 0.0005, 0.02);
    return s;
}

} // namespace

Samples playNote(const Note& note) {
    // Each noisy hit gets its own seed from its place in the loop, so hits vary a little.
    const uint32_t seed = 0x8badf00du ^ (static_cast<uint32_t>(note.step) * 2654435761u);
    Samples s;
    switch (note.instrument) {
    case Instrument::Lead:
        s = lead(note);
        break;
    case Instrument::Bass:
        s = bass(note);
        break;
    case Instrument::Stab:
        s = stab(note);
        break;
    case Instrument::Pad:
        s = pad(note);
        break;
    case Instrument::Arp:
        s = arp(note);
        break;
    case Instrument::Kick:
        s = kick();
        break;
    case Instrument::Snare:
        s = snare(seed);
        break;
    case Instrument::Hat:
        s = hat(seed);
        break;
    }
    // Velocity is applied after filtering, so it changes only the level and not the tone.
    for (float& v : s) {
        v *= note.velocity;
    }
    return s;
}

MixSlot mixSlotFor(Instrument instrument) {
    switch (instrument) {
    case Instrument::Lead:
        // The order is gain, pan, echo. Bass and kick below stay centred and send nothing to the
        // echo.
        return {0.30f, -0.15f, 0.22f};
    case Instrument::Bass:
        return {0.42f, 0.0f, 0.0f};
    case Instrument::Stab:
        return {0.15f, 0.25f, 0.05f};
    case Instrument::Pad:
        return {0.07f, 0.0f, 0.1f};
    case Instrument::Arp:
        return {0.12f, -0.35f, 0.3f};
    case Instrument::Kick:
        return {0.45f, 0.0f, 0.0f};
    case Instrument::Snare:
        return {0.32f, 0.05f, 0.05f};
    case Instrument::Hat:
        return {0.22f, 0.3f, 0.0f};
    }
    // Reached only for a value outside the enum, which is then mixed as silence.
    return {0.0f, 0.0f, 0.0f};
}
