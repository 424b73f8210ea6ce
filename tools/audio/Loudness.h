#pragma once
#include "Dsp.h"

// Loudness after ITU-R BS.1770 (the EBU R 128 meter's measure), in LUFS, of interleaved
// samples at sampleRate with `channels` channels, each sample scaled by `gain` first (the
// mixer's volume): the K-weighting filter, then the mean square of 400 ms blocks (75 %
// overlap) gated at -70 LUFS and again 10 LU under their mean. A sound shorter than one block
// is measured over its whole length, ungated. -inf for silence.
double integratedLoudness(const Samples& samples, int channels, double gain = 1.0);
