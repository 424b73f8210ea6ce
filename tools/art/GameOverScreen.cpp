// The game-over picture: the heading at the top, the crash that ended the game, and a
// dark, plain panel where the game writes "Your Score: ..." in white and, under it, how the
// game stands against the earlier ones: "New best!" or "Best: ...".
#include "BallArt.h"
#include "Palette.h"
#include "ScreenParts.h"
#include "Screens.h"

#include <algorithm>
#include <cmath>

namespace {

// How the game sets its two lines: glyphs rasterised at an em of 48 font pixels and advanced
// by whole font pixels. The final score has its pen origin at world (-28, 15), each font pixel
// 0.15 world units; the standing starts at the same x, baseline 7.5, at 0.09.
constexpr float scoreX = pixelX(-28.0f);
constexpr float scoreBaseline = pixelY(15.0f);
constexpr float standingBaseline = pixelY(7.5f);
constexpr float scoreScale = 0.15f * pixelsPerUnit;
constexpr float standingScale = 0.09f * pixelsPerUnit;

float gameTextWidth(TextFont& font, const std::string& text, float scale) {
    float width = 0;
    for (char ch : text)
        width += std::floor(textWidth(font, std::string(1, ch), 48));
    return width * scale;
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

    // The panel. The score's pen starts at a fixed x, so the panel is centred on a four-digit
    // score: three and five digits then sit half a digit off the middle, which reads as
    // centred. It reaches from above the score's tallest glyph to below the standing's lowest.
    float centre = scoreX + gameTextWidth(font, "Your Score: 0000", scoreScale) * 0.5f;
    float longest = std::max(gameTextWidth(font, "Your Score: 00000", scoreScale),
                             gameTextWidth(font, "Best: 0000000", standingScale));
    float half = std::max(centre - scoreX, scoreX + longest - centre) + 44;
    float left = centre - half, right = centre + half;
    float top = scoreBaseline - 88, bottom = standingBaseline + 28;
    glow(canvas, centre, (top + bottom) * 0.5f, half * 1.25f, rgb(0x000000, 0.5f));
    fillRoundedRect(canvas, left, top, right, bottom, 26, solid(rgb(0x0b0d26, 0.94f)));
    strokeRoundedRect(canvas, left, top, right, bottom, 26, 3, solid(rgb(0x5a4fb8, 0.9f)));
    // A faint rule between the score and the standing, with a gold spark in its middle.
    float rule = scoreBaseline + 32;
    fillRect(canvas, left + 36, rule - 1, right - 36, rule + 1, solid(rgb(0x5a4fb8, 0.45f)));
    fillPolygon(canvas, starPoints(centre, rule, 9, 3.5f, 4), solid(palette::gold));

    TextStyle thanks = bodyStyle();
    thanks.fill = solid(rgb(0xd9ccff));
    drawTextCentred(canvas, font, "Thanks for playing!", 26, 512, 752, thanks);
    return canvas;
}
