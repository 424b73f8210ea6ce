// The voices of the background music: each turns one note into a mono buffer, tail included.
#pragma once

#include "Dsp.h"
#include "Sequencer.h"

// How an instrument sits in the mix.
struct MixSlot {
    float gain;
    float pan;  // -1 left .. 1 right
    float echo; // share sent to the echo
};

// Called by the sequencer for every note. The buffer starts at the note's start and runs until
// its release has died away.
Samples playNote(const Note& note);

// Called by the sequencer when it mixes a note into the loop.
MixSlot mixSlotFor(Instrument instrument);
