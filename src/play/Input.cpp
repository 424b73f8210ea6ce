/*
 * Turns mouse events into changes of the world. A motion goes through stageToWorld into
 * world.pointer and on to dragRope; presses and releases ignore their own pixel and use that
 * stored point. A press either changes the screen or reaches the rope code, never both.
 * worldToStage runs the same scaling backwards, so the two mappings must change together.
 */
#include "play/Input.h"

#include "play/RopeDrag.h"
#include "play/World.h"
#include "play/WorldState.h"

#include <algorithm>

StagePixel clampToStage(int x, int y) {
    return {std::clamp(x, 0, stageWidth), std::clamp(y, 0, stageHeight)};
}

namespace {
// The stage shows the arena exactly: its centre at the stage's, both axes scaled by the vertical
// half-size (the stage's aspect is the arena's).
constexpr int halfW = stageWidth / 2;
constexpr int halfH = stageHeight / 2;
constexpr double halfHeight = (arenaTop - arenaBottom) * 0.5;
constexpr double centreX = (arenaLeft + arenaRight) * 0.5;
constexpr double centreY = (arenaBottom + arenaTop) * 0.5;
} // namespace

WorldPoint stageToWorld(int stageX, int stageY) {
    const StagePixel at = clampToStage(stageX, stageY);
    const float sx = static_cast<float>(at.x - halfW);
    // Pixel rows count downwards and world y upwards, hence the minus below: row 0 gives sy =
    // -halfH, which maps to arenaTop.
    const float sy = static_cast<float>(at.y - halfH);
    const double k = 1.0 / halfH;
    return {static_cast<float>(halfHeight * (sx * k) + centreX),
            static_cast<float>(halfHeight * -(sy * k) + centreY)};
}

StagePixel worldToStage(WorldPoint point) {
    const double x = (point.x - centreX) / halfHeight * halfH + halfW;
    const double y = -(point.y - centreY) / halfHeight * halfH + halfH;
    // Held to the stage first, then the nearest pixel: adding a half and truncating rounds a
    // value that is not negative.
    return {static_cast<int>(std::clamp(x, 0.0, static_cast<double>(stageWidth)) + 0.5),
            static_cast<int>(std::clamp(y, 0.0, static_cast<double>(stageHeight)) + 0.5)};
}

InputOutcome applyInput(World& world, InputKind kind, int button, int stageX, int stageY) {
    PointerPoint& pointer = world.pointer;
    switch (kind) {
    case InputKind::Motion: {
        const WorldPoint p = stageToWorld(stageX, stageY);
        pointer.worldX = p.x;
        pointer.worldY = p.y;
        dragRope(world, pointer.worldX, pointer.worldY);
        return InputOutcome::Nothing;
    }
    case InputKind::Press:
        switch (world.gameState) {
        case TitleScreen:
            world.gameState = Instructions;
            return InputOutcome::Nothing;
        case Instructions:
            world.gameState = Playing;
            return InputOutcome::PlayStarted;
        case GameOver:
            return InputOutcome::Nothing;
        case Playing:
            // Leaves the inner switch only, so a press during play goes on to the button test.
            break;
        }
        if (button == leftButton) {
            beginRope(world, pointer.worldX, pointer.worldY);
        }
        return InputOutcome::Nothing;
    case InputKind::Release:
        // The rope may already have been committed during the drag, at the strip or at its
        // longest; endRope then finds nothing being drawn and returns.
        endRope(world, pointer.worldX, pointer.worldY);
        return InputOutcome::Nothing;
    }
    // Reached only by a kind outside the three enumerators.
    return InputOutcome::Nothing;
}
