// The play field's backdrop: calm and dark so that the white-rimmed balls and the pink
// ropes stand out, with a darker strip along the bottom for the ink meter and the score.
#include "Palette.h"
#include "ScreenParts.h"
#include "Screens.h"

Canvas makePlayBackground() {
    Canvas canvas(screenWidth, screenHeight);
    const float stripTop = pixelY(static_cast<float>(arenaBottom + stripHeight));
    paintSky(canvas, palette::skyTop, palette::skyBottom, false);

    // A faint grid every 5 world units, and a soft pool of light where the player sits.
    for (int unit = -45; unit < 50; unit += 5)
        fillRect(canvas, pixelX(unit) - 0.5f, 0, pixelX(unit) + 0.5f, stripTop,
                 solid(palette::gridLine));
    for (int unit = 10; unit < 75; unit += 5)
        fillRect(canvas, 0, pixelY(unit) - 0.5f, screenWidth, pixelY(unit) + 0.5f,
                 solid(palette::gridLine));
    // A pool of light where the player's ball stands, the middle of the field above the strip.
    const float poolX = pixelX(playerX);
    const float poolY = pixelY(playerY);
    glow(canvas, poolX, poolY, 260, rgb(0x3fd6c0, 0.07f));
    strokeCircle(canvas, poolX, poolY, 62, 2, solid(rgb(0x7fe6d6, 0.10f)));

    // The walls: a thin light edge where the balls bounce.
    strokeRoundedRect(canvas, 2, 2, screenWidth - 2, stripTop, 6, 2, solid(rgb(0x9fb0ff, 0.18f)));

    fillRect(canvas, 0, stripTop, screenWidth, screenHeight,
             verticalGradient(stripTop, rgb(0x0b0e2a), screenHeight, palette::strip));
    fillRect(canvas, 0, stripTop, screenWidth, stripTop + 2, solid(palette::stripLine));
    return canvas;
}
