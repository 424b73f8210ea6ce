// The instructions picture: a line or two per rule, each with a small picture of what it
// talks about (the balls as they look in play, a rope, the ink meter), then "click to start".
// Lengths are in the field's units: it is 100 wide.
#include "BallArt.h"
#include "Palette.h"
#include "ScreenParts.h"
#include "Screens.h"

#include <initializer_list>

namespace {

constexpr float iconX = 124;
constexpr float textX = 184;
constexpr int textSize = 26;
constexpr float lineHeight = 31;
constexpr float rowGap = 21;

// A mouse pointer with its tip at (x, y).
void drawPointer(Canvas& canvas, float x, float y) {
    std::vector<Point> arrow{{x, y},
                             {x, y + 24},
                             {x + 6, y + 18},
                             {x + 10, y + 27},
                             {x + 14.5f, y + 25},
                             {x + 10.5f, y + 16.5f},
                             {x + 18, y + 16.5f}};
    std::vector<Point> closed = arrow;
    closed.push_back(arrow.front());
    strokePolyline(canvas, closed, 3.5f, solid(palette::textShade));
    fillPolygon(canvas, arrow, solid(palette::textLight));
}

// The ink meter as the game draws it, in miniature: black frame, white frame, black well,
// red fill.
void drawInkMeter(Canvas& canvas, float cx, float cy, float fill) {
    float w = 92, h = 24;
    fillRect(canvas, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, solid(rgb(0x000000)));
    fillRect(canvas, cx - w / 2 + 2, cy - h / 2 + 2, cx + w / 2 - 2, cy + h / 2 - 2,
             solid(rgb(0xffffff)));
    float wellLeft = cx - w / 2 + 4, wellRight = cx + w / 2 - 4;
    fillRect(canvas, wellLeft, cy - h / 2 + 4, wellRight, cy + h / 2 - 4, solid(rgb(0x000000)));
    fillRect(canvas, wellLeft, cy - h / 2 + 4, wellLeft + (wellRight - wellLeft) * fill,
             cy + h / 2 - 4, solid(palette::ink));
}

// Sets the rules one under another with even spacing.
struct Rows {
    Canvas& canvas;
    TextFont& font;
    float baseline; // of the next line

    // Writes the lines and returns the row's middle height, where its icon goes.
    float add(std::initializer_list<const char*> lines) {
        float first = baseline;
        for (const char* text : lines) {
            drawText(canvas, font, text, textSize, textX, baseline, bodyStyle());
            baseline += lineHeight;
        }
        float middle = (first + baseline - lineHeight) * 0.5f - textSize * 0.3f;
        baseline += rowGap;
        return middle;
    }
};

} // namespace

Canvas makeInstructionsScreen(TextFont& font) {
    Canvas canvas(screenWidth, screenHeight);
    paintSky(canvas, rgb(0x221a66), palette::skyBottom, true);

    const float headingBaseline = 92;
    drawTextCentred(canvas, font, "How to play", 72, 512, headingBaseline,
                    headingStyle(headingBaseline, 72, rgb(0xffe88a), rgb(0xff4fd8)));

    fillRoundedRect(canvas, 40, 116, 984, 662, 28, solid(rgb(0x070a22, 0.72f)));
    strokeRoundedRect(canvas, 40, 116, 984, 662, 28, 2, solid(rgb(0x5a4fb8, 0.7f)));

    // One row per rule: its lines of text, and an icon centred beside them.
    Rows rows{canvas, font, 160};
    float y = rows.add({"Drag with the left mouse button to draw a rope.",
                        "It stops balls once you let go of the button."});
    drawRope(canvas, ropeCurve(Point{84, y + 10}, Point{152, y - 10}, 18, 16), 6);
    drawPointer(canvas, 152, y - 10);

    // A long stroke: the rope ends on the segment that reaches 40 units, so it may reach a
    // little past them; the rest of the drag draws nothing.
    y = rows.add({"A rope ends once it is about 40 units long, two fifths of the",
                  "field's width; the rest of a longer stroke draws nothing."});
    drawRope(canvas, {Point{74, y + 6}, Point{130, y - 6}}, 6);
    for (float t = 0.15f; t < 1.0f; t += 0.3f)
        fillCircle(canvas, 130 + 40 * t, y - 6 - 9 * t, 2, solid(rgb(0xff7ae6, 0.55f)));

    y = rows.add({"Enemies bounce off ropes and walls..."});
    drawEnemyBall(canvas, iconX, y, 22);
    y = rows.add({"...and end the game when they reach your ball."});
    drawPlayerBall(canvas, iconX, y, 26);

    y = rows.add({"Bonuses are worth 200 points if they reach your ball.",
                  "They blink before they vanish, so be quick."});
    drawBonusBall(canvas, iconX, y, 22);

    // Ropes thin away: the same rope at three ages.
    y = rows.add({"Ropes fade after a few seconds."});
    drawRope(canvas, {Point{86, y - 6}, Point{162, y - 22}}, 7);
    drawRope(canvas, {Point{86, y + 10}, Point{162, y - 6}}, 4, 0.6f);
    drawRope(canvas, {Point{86, y + 26}, Point{162, y + 10}}, 2, 0.3f);

    y = rows.add({"Every 150 units of rope drawn, one and a half times the field's",
                  "width, brings another enemy. The ink meter in the bottom strip",
                  "shows how close it is."});
    drawInkMeter(canvas, iconX, y, 0.6f);

    drawClickCaption(canvas, font, "Click to start", 512, 722);
    return canvas;
}
