// The four full-window pictures. Each is the stage's size (1024 x 768), so one picture
// pixel is one stage pixel; positions the game uses in world units are converted with
// pixelX / pixelY (1 world unit = 10.24 pixels, world y up from the bottom edge).
#pragma once

#include "Canvas.h"
#include "Text.h"
#include "play/World.h"

constexpr int screenWidth = stageWidth;
constexpr int screenHeight = stageHeight;

// Picture pixels per world unit: the arena fills the stage.
constexpr float pixelsPerUnit = static_cast<float>(stageWidth / (arenaRight - arenaLeft));

// World x (-50 .. 50) to picture column, and world y (0 .. 75) to picture row from the top.
constexpr float pixelX(float worldX) {
    return (worldX - static_cast<float>(arenaLeft)) * pixelsPerUnit;
}
constexpr float pixelY(float worldY) {
    return (static_cast<float>(arenaTop) - worldY) * pixelsPerUnit;
}

Canvas makeTitleScreen(TextFont& font);
Canvas makeInstructionsScreen(TextFont& font);
Canvas makeGameOverScreen(TextFont& font);
Canvas makePlayBackground();
