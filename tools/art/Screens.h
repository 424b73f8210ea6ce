// The four full-window pictures. Each is 1024 x 768, the window's size, so one picture
// pixel is one window pixel; positions the game uses in world units are converted with
// pixelX / pixelY (1 world unit = 10.24 pixels, world y up from the bottom edge).
#pragma once

#include "Canvas.h"
#include "Text.h"

constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;

// World x (-50 .. 50) to picture column, and world y (0 .. 75) to picture row from the top.
constexpr float pixelX(float worldX) {
    return (worldX + 50.0f) * 10.24f;
}
constexpr float pixelY(float worldY) {
    return (75.0f - worldY) * 10.24f;
}

Canvas makeTitleScreen(TextFont& font);
Canvas makeInstructionsScreen(TextFont& font);
Canvas makeGameOverScreen(TextFont& font);
Canvas makePlayBackground();
