// The game-over picture: the heading at the top, the crash that ended the game, and a
// dark, plain panel where the game writes "Your Score: ..." in white.
#include "BallArt.h"
#include "Palette.h"
#include "ScreenParts.h"
#include "Screens.h"

#include <algorithm>
#include <cmath>

namespace {

// How the game sets the final score: pen origin at world (-28, 15), glyphs rasterised at
// an em of 48 font pixels, advanced by whole font pixels, each 0.15 world units.
constexpr float scoreX = pixelX(-28.0f);
constexpr float scoreBaseline = pixelY(15.0f);
constexpr float pixelsPerFontPixel = 0.15f * 10.24f;

float scoreTextWidth(TextFont& font, const std::string& text) {
    float width = 0;
    for (char ch : text)
        width += std::floor(textWidth(font, std::string(1, ch), 48));
    return width * pixelsPerFontPixel;
}

} // namespace

Canvas makeGameOverScreen(TextFont& font) {
    Canvas canvas(screenWidth, screenHeight);
    paintSky(canvas, rgb(0x3d0f45), palette::skyBottom, true);

    const float headingBaseline = 215;
    drawTextCentred(canvas, font, "Game Over", 150, 512, headingBaseline,
                    headingStyle(headingBaseline, 150, rgb(0xffb0a0), rgb(0xff2468)));

    // The crash: an enemy meets the player's ball, with a burst where they touch.
    drawRope(canvas, ropeCurve(Point{150, 420}, Point{330, 330}, 30), 8, 0.45f);
    drawRope(canvas, ropeCurve(Point{700, 330}, Point{880, 420}, -30), 8, 0.45f);
    drawTrail(canvas, 432, 372, 36, -130, -40, palette::enemyLight);
    glow(canvas, 506, 378, 130, rgb(0xff9a3c, 0.4f));
    fillPolygon(canvas, starPoints(506, 378, 66, 30, 10, 0.2f), solid(rgb(0xff8a2a)));
    fillPolygon(canvas, starPoints(506, 378, 48, 22, 10, 0.5f), solid(rgb(0xffd36b)));
    fillPolygon(canvas, starPoints(506, 378, 26, 13, 8, 0.1f), solid(rgb(0xfffbe8)));
    drawDazedPlayerBall(canvas, 590, 386, 50);
    drawEnemyBall(canvas, 432, 372, 36);

    // The score panel, centred on the window: wide enough for a five-digit score, and from
    // above the tallest glyph to below the lowest descender.
    float reach = scoreX + scoreTextWidth(font, "Your Score: 00000") + 30;
    float half = std::max(512 - (scoreX - 30), reach - 512);
    float left = 512 - half, right = 512 + half;
    float top = scoreBaseline - 96, bottom = scoreBaseline + 56;
    glow(canvas, (left + right) * 0.5f, (top + bottom) * 0.5f, (right - left) * 0.6f,
         rgb(0x000000, 0.5f));
    fillRoundedRect(canvas, left, top, right, bottom, 26, solid(rgb(0x0b0d26, 0.94f)));
    strokeRoundedRect(canvas, left, top, right, bottom, 26, 3, solid(rgb(0x5a4fb8, 0.9f)));

    TextStyle thanks = bodyStyle();
    thanks.fill = solid(rgb(0xd9ccff));
    drawTextCentred(canvas, font, "Thanks for playing!", 30, 512, 735, thanks);
    return canvas;
}
