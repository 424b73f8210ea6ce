#pragma once
#include "play/BallField.h"
#include "play/GameState.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeSegment.h"

#include <cstdint>
#include <memory>

// The pointer's point in the world, as of its last movement; rope drawing starts and ends
// ropes there.
struct PointerPoint {
    float worldX = 0;
    float worldY = 0;

    template <typename Self, typename Visit> static void eachField(Self& p, Visit&& visit) {
        visit(p.worldX);
        visit(p.worldY);
    }
};

// Everything play changes, in one value. A fresh World is the world as the process starts it:
// no balls, the player's ball and the bonus timer unset, no ropes, no rope in progress, no ink,
// no points, the title screen and the pointer at (0, 0). Reset, the state hash, the tests' fresh
// state and the benchmark's scene all come from this one list of parts; each part is reached
// by its own name as well (ballField, ropeList, isDrawing, currentRope, rubberLine, inkMeter,
// gameState), which refers into the one world.
struct World {
    BallField ballField;
    RopeList ropeList;
    bool isDrawing = false;            // a rope is being drawn; currentRope exists while it is
    std::unique_ptr<Rope> currentRope; // the rope in progress, or one left uncommitted
    RopeSegment rubberLine;            // from the last rope point to the pointer
    InkMeter inkMeter;
    int32_t points = 0; // the player's score
    GameState gameState = TitleScreen;
    PointerPoint pointer;

    // Hands every part above to visit, in order. The state hash walks the world through it.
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

// The one world of the process.
extern World world;
