#pragma once
#include "play/Rope.h"
#include "play/RopeSegment.h"

#include <memory>

// Turns the player's drags into ropes. A left press starts a rope, movements add points every
// 2 units, and a release, the bottom strip or a length of 40 commits it: the rope goes to the
// rope list, its length to the ink meter, and every full 150 of ink spawns an enemy.

// A rope that reaches this length while it is drawn is committed there.
constexpr float longestRope = 40;

// A rope is being drawn. While true, currentRope exists.
extern bool& isDrawing;
// The rope in progress, or one that ended without being committed; none before the first press
// and right after a commit.
extern std::unique_ptr<Rope>& currentRope;
// From the last rope point (or the press point) to the pointer. Never recomputed: only its end
// points are used.
extern RopeSegment& rubberLine;

// Starts a new rope at (x, y), destroying any old uncommitted one. A press while a rope is in
// progress only stops the drawing: that rope stays, uncommitted.
void beginRope(float x, float y);

// Moves the rubber line's end to the pointer; adds a point 2 units or more from the last one;
// commits on entering the bottom strip or at length 40. Does nothing unless a rope is being
// drawn.
void dragRope(float x, float y);

// Adds a last segment to (x, y), however short, and commits the rope. Does nothing unless a
// rope is being drawn.
void endRope(float x, float y);
