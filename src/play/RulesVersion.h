#pragma once
#include <cstdint>

// The number of the world's rules. A replay names it, and a build re-runs only the replays of its
// own rules (and arithmetic, play/Arithmetic.h). Raise it with every change that makes the world
// behave differently on purpose, down to the last bit of a single step: a changed constant, a
// rule, the order in which the rules take random numbers, the arithmetic of a step or of the
// pointer's mapping.
//   1  replays that named only the build that made them (no rules number in the file)
//   2  headings and the camera's half height from our own cosine and sine (play/Trig.h), the
//      world compiled without floating-point contraction
//   3  the state checks hash every field of the world (play/WorldState.h), derived ones too
//   4  gcc builds without the SLP vectorizer, which left out a rounding to float in a rope's
//      push-out
constexpr uint32_t rulesVersion = 4;
