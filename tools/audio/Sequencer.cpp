#include "Sequencer.h"

#include "Instruments.h"

#include <cmath>

namespace {

// A ping-pong echo a dotted eighth long. The loop is fed through it twice: the first turn
// only fills the delay lines, so that the turn that is kept already hears the echoes of the
// loop's own end at its start, exactly as when the music repeats.
void addEcho(const std::vector<float>& send, std::vector<float>& mix) {
    const size_t frames = mix.size() / 2;
    const size_t delay = 3 * stepSamples;
    const float feedback = 0.35f;
    const float wet = 0.6f;
    std::vector<float> left(delay, 0.0f);
    std::vector<float> right(delay, 0.0f);
    OnePole dullLeft, dullRight;
    size_t at = 0;
    for (int turn = 0; turn < 2; ++turn) {
        for (size_t f = 0; f < frames; ++f) {
            const float outLeft = left[at];
            const float outRight = right[at];
            const float in = 0.5f * (send[2 * f] + send[2 * f + 1]);
            left[at] = in + feedback * dullRight.lowpass(outRight, 3000.0);
            right[at] = feedback * dullLeft.lowpass(outLeft, 3000.0);
            if (turn == 1) {
                mix[2 * f] += wet * outLeft;
                mix[2 * f + 1] += wet * outRight;
            }
            at = (at + 1) % delay;
        }
    }
}

} // namespace

std::vector<float> renderLoop(const std::vector<Note>& notes, int bars) {
    const size_t frames = static_cast<size_t>(bars) * stepsPerBar * stepSamples;
    std::vector<float> mix(frames * 2, 0.0f);
    std::vector<float> send(frames * 2, 0.0f);
    for (const Note& note : notes) {
        const Samples voice = playNote(note);
        const MixSlot slot = mixSlotFor(note.instrument);
        // Constant-power panning.
        const double angle = (slot.pan + 1.0) * pi / 4.0;
        const float gainLeft = static_cast<float>(slot.gain * std::cos(angle));
        const float gainRight = static_cast<float>(slot.gain * std::sin(angle));
        const size_t start = static_cast<size_t>(note.step) * stepSamples;
        for (size_t i = 0; i < voice.size(); ++i) {
            const size_t f = (start + i) % frames; // tails wrap round to the top of the loop
            mix[2 * f] += voice[i] * gainLeft;
            mix[2 * f + 1] += voice[i] * gainRight;
            send[2 * f] += voice[i] * gainLeft * slot.echo;
            send[2 * f + 1] += voice[i] * gainRight * slot.echo;
        }
    }
    addEcho(send, mix);
    return mix;
}
