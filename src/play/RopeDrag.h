#pragma once
struct World;

// Turns the player's drags into ropes. A left press starts a rope, movements add points every
// 2 units, and a release, the bottom strip or a length of 40 commits it: the rope goes to the
// rope list, its length to the ink meter, and every full 150 of ink spawns an enemy.

// The rope in progress, the rubber line and whether a rope is being laid are the world's
// (World::currentRope, rubberLine, isDrawing, play/WorldState.h).

// A rope that reaches this length while it is being laid is committed there.
constexpr float longestRope = 40;

// Starts a new rope at (x, y), destroying any old uncommitted one. A press while a rope is in
// progress only stops the drag: that rope stays, uncommitted.
void beginRope(World& world, float x, float y);

// Moves the rubber line's end to the pointer; adds a point 2 units or more from the last one;
// commits on entering the bottom strip or at length 40. Does nothing unless a rope is being
// laid.
void dragRope(World& world, float x, float y);

// Adds a last segment to (x, y), however short, and commits the rope. Does nothing unless a
// rope is being laid.
void endRope(World& world, float x, float y);
