// The background tune: a cheerful 32-bar piece in C major that loops end to start.
#pragma once

#include "Sequencer.h"

#include <vector>

constexpr int tuneBars = 32;

// Called by the generator's main. Every part of the tune as notes on the sixteenth grid.
std::vector<Note> composeTune();
