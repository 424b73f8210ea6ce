#include "play/Random.h"

namespace {
// Single precision on purpose: upTo and between give multiples of this float's exact value.
constexpr float randomStep = 0.0001f;
// Outputs thrown away after seeding, so the ring's words no longer show the seed's pattern.
constexpr int stirringOutputs = 310;
} // namespace

void Random::reseed(uint32_t seed) {
    seeded = seed;
    // The ring holds 32-bit words; the seed is taken as a signed one, as the C library does.
    int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
    ring[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < ringSize; ++i) {
        // word * 16807 mod (2^31 - 1) by Schrage's method, which never overflows 31 bits.
        const int64_t hi = word / 127773;
        const int64_t lo = word % 127773;
        word = static_cast<int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) {
            word += 2147483647;
        }
        ring[i] = static_cast<uint32_t>(word);
    }
    front = lag;
    rear = 0;
    for (int i = 0; i < stirringOutputs; ++i) {
        next();
    }
}

int32_t Random::next() {
    const uint32_t sum = ring[front] + ring[rear];
    ring[front] = sum;
    if (++front == ringSize) {
        front = 0;
    }
    if (++rear == ringSize) {
        rear = 0;
    }
    return static_cast<int32_t>(sum >> 1);
}

int Random::below(int n) {
    if (n <= 0) {
        return 0;
    }
    return next() % n;
}

double Random::upTo(float max) {
    const int k = next() % 10000;
    return k * static_cast<double>(randomStep) * max;
}

double Random::between(float lo, float hi) {
    const int k = next() % 10000;
    return (k * static_cast<double>(randomStep)) * (static_cast<double>(hi) - lo) + lo;
}
