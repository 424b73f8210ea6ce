#pragma once
#include <cstdint>
#include <string>

// What the world's arithmetic rests on: its own generator (play/Random.h, the sequence the GNU C
// library's rand gives after srand) and IEEE double arithmetic without contraction, through
// which our own cosine and sine run. The fingerprint sums up both on fixed inputs; two builds
// with the same rules version and the same fingerprint compute the same world, bit for bit.

// The fingerprint of this build: FNV-1a 64 over the generator's first outputs after fixed seeds,
// and cosine, sine and a few products and sums of them on fixed angles. Worked out once, before
// main.
uint64_t arithmeticFingerprint();

// The fingerprint of the arithmetic replays assume: the generator's sequence and IEEE doubles
// rounded to nearest, as every build of the game on x86-64 and arm64 has it.
constexpr uint64_t expectedArithmetic = 0x15e2d8406559c347;

// The generator's first outputs after seed 1 that replays assume, in order: those of the GNU C
// library's rand() after srand(1).
constexpr int assumedOutputs[] = {1804289383, 846930886, 1681692777, 1714636915,
                                  1957747793, 424238335, 719885386,  1649760492};

// Empty when this build's arithmetic is the one replays assume; otherwise one line saying what
// differs (the generator's sequence, or the fingerprint).
std::string arithmeticProblem();

// The fingerprint as 16 lower-case hex digits.
std::string fingerprintText(uint64_t fingerprint);
