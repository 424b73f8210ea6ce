// A tiny sequencer: notes placed on a sixteenth-note grid, rendered into a seamless stereo loop.
#pragma once

#include <vector>

enum class Instrument { Lead, Bass, Stab, Pad, Arp, Kick, Snare, Hat };

struct Note {
    Instrument instrument;
    int step;       // start, in sixteenths from the top of the loop
    double steps;   // how long the note is held, in sixteenths
    int midi;       // pitch; the drums ignore it
    float velocity; // 0..1
};

// One sixteenth at 126 beats per minute is exactly 5250 samples at 44100 Hz, so every note of
// the tune starts on a whole sample and the loop is a whole number of samples long.
constexpr int stepSamples = 5250;
constexpr int stepsPerBar = 16;

// Called by the generator's main with the composed tune. Returns interleaved stereo frames,
// `bars` bars long. The loop is rendered as a circle: tails of notes near the end wrap round to
// the start and the echo runs round the loop twice, so playing the result over and over gives
// one continuous stream with no seam.
std::vector<float> renderLoop(const std::vector<Note>& notes, int bars);
