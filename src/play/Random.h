#pragma once
#include <cstdint>

// The world's random generator: an additive feedback generator over a ring of 31 words
// (x[i] = x[i-3] + x[i-31], each output the sum's top 31 bits), its ring filled from the seed by
// the multiplicative generator x * 16807 mod (2^31 - 1) and stirred by 310 discarded outputs.
// It is the generator the GNU C library's rand() runs after srand(seed), output for output, which
// every replay recorded before the world had a generator of its own assumes. One lives in each
// World, so a world's random numbers depend on its seed and its own play alone.
class Random {
  public:
    // A generator as seed 1 leaves it, as the C library's is before any srand.
    Random() { reseed(1); }
    explicit Random(uint32_t seed) { reseed(seed); }

    // Starts the sequence of `seed` afresh (0 gives the sequence of 1).
    void reseed(uint32_t seed);
    // The seed of the sequence given: a recording keeps it, so a replay gets the same.
    uint32_t seed() const { return seeded; }

    // The next output, 0 .. 2^31 - 1.
    int32_t next();

    // next() mod n for n > 0; 0 without taking an output for n <= 0.
    int below(int n);
    // One of 10000 evenly spaced values in [0, max).
    double upTo(float max);
    // One of 10000 evenly spaced values in [lo, hi).
    double between(float lo, float hi);

  private:
    static constexpr int ringSize = 31;
    static constexpr int lag = 3; // the front runs this many words ahead of the rear
    uint32_t ring[ringSize];
    int front = lag;
    int rear = 0;
    uint32_t seeded = 1;
};
