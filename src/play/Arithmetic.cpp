#include "play/Arithmetic.h"

#include "play/Fnv.h"
#include "play/MathUtil.h"
#include "play/Random.h"
#include "play/Trig.h"

#include <cstdio>

namespace {
constexpr int outputsPerSeed = 16;
constexpr unsigned int fingerprintSeeds[] = {1, 12345, 4294967295u};
// Angles in whole degrees, as the headings are picked, and a few beyond one turn.
constexpr float fingerprintDegrees[] = {0,   1,   22.5f, 45,  89.99f, 90,     135, 179.5f,
                                        180, 225, 270,   315, 359.9f, 720.5f, -33};

// The generator's outputs and the angles' results. The products and sums take their inputs
// from the outputs, so no compiler can fold them: a build that fuses a multiply and an add into one
// rounding gets another fingerprint.
uint64_t computeFingerprint() {
    Fnv f;
    for (const unsigned int seed : fingerprintSeeds) {
        Random random(seed);
        for (int i = 0; i < outputsPerSeed; ++i) {
            f.add(random.next());
        }
    }
    Random random(1);
    for (const float degrees : fingerprintDegrees) {
        const double angle = degToRad(degrees);
        const double c = cosine(angle);
        const double s = sine(angle);
        const double k = (random.next() % 10000) * static_cast<double>(0.0001f);
        f.add(c);
        f.add(s);
        f.add(c * k + s);
        f.add(s * k - c * (1 - k));
        f.add(static_cast<float>(c * 27.5));
    }
    f.add(tangent(degToRad(45)));
    return f.hash;
}

const uint64_t thisBuildsFingerprint = computeFingerprint();
} // namespace

uint64_t arithmeticFingerprint() {
    return thisBuildsFingerprint;
}

std::string fingerprintText(uint64_t fingerprint) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fingerprint));
    return text;
}

std::string arithmeticProblem() {
    // A fresh look at the generator: its sequence is what a replay's seed stands for.
    Random random(1);
    for (size_t i = 0; i < sizeof assumedOutputs / sizeof assumedOutputs[0]; ++i) {
        const int output = random.next();
        if (output != assumedOutputs[i]) {
            return "the world's generator gives " + std::to_string(output) + " as output " +
                   std::to_string(i + 1) + " after seed 1, replays assume " +
                   std::to_string(assumedOutputs[i]) +
                   ": games recorded here re-run only on builds like this one";
        }
    }
    if (arithmeticFingerprint() != expectedArithmetic) {
        return "this build's arithmetic fingerprint is " +
               fingerprintText(arithmeticFingerprint()) + ", replays assume " +
               fingerprintText(expectedArithmetic) +
               ": games recorded here re-run only on builds with the same fingerprint";
    }
    return "";
}
