#pragma once
#include "play/BallField.h"
#include "play/Effects.h"
#include "play/GameState.h"
#include "play/InkMeter.h"
#include "play/Random.h"
#include "play/Rope.h"
#include "play/RopeSegment.h"

#include <cstdint>
#include <memory>

// The pointer's point in the world, as of its last movement; the rope drag starts and ends
// ropes there.
struct PointerPoint {
    float worldX = 0;
    float worldY = 0;

    template <typename Self, typename Visit> static void eachField(Self& p, Visit&& visit) {
        visit(p.worldX);
        visit(p.worldY);
    }
};

// Everything play changes, in one value, handed to the functions that play it. A fresh World:
// no balls, the player's ball and the bonus timer unset, no ropes, no rope in progress, no ink,
// no points, the title screen, the pointer at (0, 0), the generator as seed 1 leaves it and no
// listener. Reset, the state hash, the tests' fresh state and the benchmark's scene all come
// from this one list of parts. The game owns the world it plays; every replay run owns its own.
struct World {
    BallField ballField;
    RopeList ropeList;
    bool isDrawing = false;            // a rope is being laid; currentRope exists while it is
    std::unique_ptr<Rope> currentRope; // the rope in progress, or one left uncommitted
    RopeSegment rubberLine;            // from the last rope point to the pointer
    InkMeter inkMeter;
    // The player's score, the one live home of it. A finished game's replay header and its
    // history row keep records of it (Recording::points, FinishedGame::points).
    int32_t points = 0;
    GameState gameState = TitleScreen;
    PointerPoint pointer;
    // The world's own generator, seeded as play begins (startWorld). Left out of the field list:
    // its place follows from the seed and the numbers taken that the listed state shows, and the
    // state checks of every kept replay hash the parts above alone.
    Random random;
    // Where the world's effects go; none in a fresh world. Not state: nothing in play reads it.
    EffectListener effects = nullptr;

    // Hands every part above but the generator and the listener to visit, in order. The state
    // hash walks the world through it.
    template <typename Self, typename Visit> static void eachField(Self& w, Visit&& visit) {
        visit(w.ballField);
        visit(w.ropeList);
        visit(w.isDrawing);
        visit(w.currentRope);
        visit(w.rubberLine);
        visit(w.inkMeter);
        visit(w.points);
        visit(w.gameState);
        visit(w.pointer);
    }
};
