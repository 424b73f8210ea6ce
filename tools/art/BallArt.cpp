/*
 * Paints the balls as stacked layers on a Canvas. drawSphere lays down the shaded body, then each
 * ball's own function adds the face or star on top, so the order of the calls decides what covers
 * what. Sizes are fractions of r, with a minimum in pixels for thin strokes so that they still
 * show on small balls. makeBallSprite runs one of these functions on a clear square, then trims
 * the alpha.
 */
#include "BallArt.h"

#include "Palette.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// A shaded sphere: lit from the upper left, with a bright rim so that it stands out
// against the dark field, and a small shine.
void drawSphere(Canvas& canvas, float cx, float cy, float r, Colour light, Colour deep,
                Colour rim) {
    // The light's centre lies about 0.53r from the ball's, so the far edge is 1.53r away from it,
    // just past the gradient's 1.45r.
    fillCircle(canvas, cx, cy, r,
               radialGradient(cx - 0.35f * r, cy - 0.4f * r, 1.45f * r, light, deep));
    float rimWidth = std::max(1.5f, 0.1f * r);
    // A stroke straddles its path, so the path is pulled in by half the width: at r = 50 the rim
    // is 5 wide and covers 45 to 50.
    strokeCircle(canvas, cx, cy, r - rimWidth * 0.5f, rimWidth, solid(fade(rim, 0.9f)));
    glow(canvas, cx - 0.38f * r, cy - 0.42f * r, 0.4f * r, rgb(0xffffff, 0.75f));
}

// Points along a circular arc, angles in radians measured clockwise from +x (y is down).
std::vector<Point> arc(float cx, float cy, float radius, float from, float to, int steps = 12) {
    std::vector<Point> points;
    // Both ends are included, giving steps + 1 points; steps must not be 0, as it divides.
    for (int i = 0; i <= steps; ++i) {
        float a = from + (to - from) * i / steps;
        points.push_back(Point{cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return points;
}

const float pi = 3.14159265f;
const Colour playerFace = rgb(0x06283a);

} // namespace

void drawPlayerBall(Canvas& canvas, float cx, float cy, float r) {
    drawSphere(canvas, cx, cy, r, palette::playerLight, palette::playerDeep, palette::playerRim);
    float eye = std::max(1.5f, 0.12f * r);
    fillCircle(canvas, cx - 0.3f * r, cy - 0.12f * r, eye, solid(playerFace));
    fillCircle(canvas, cx + 0.3f * r, cy - 0.12f * r, eye, solid(playerFace));
    // With y down, angles between 0 and pi lie below the arc's centre, so the middle sags to cy +
    // 0.4r: a smile.
    strokePolyline(canvas, arc(cx, cy - 0.02f * r, 0.42f * r, 0.22f * pi, 0.78f * pi),
                   std::max(1.5f, 0.1f * r), solid(playerFace));
}

void drawDazedPlayerBall(Canvas& canvas, float cx, float cy, float r) {
    drawSphere(canvas, cx, cy, r, palette::playerLight, palette::playerDeep, palette::playerRim);
    float arm = 0.11f * r, width = std::max(1.5f, 0.08f * r);
    for (float side : {-1.0f, 1.0f}) {
        float ex = cx + side * 0.3f * r, ey = cy - 0.12f * r;
        strokePolyline(canvas, {Point{ex - arm, ey - arm}, Point{ex + arm, ey + arm}}, width,
                       solid(playerFace));
        strokePolyline(canvas, {Point{ex - arm, ey + arm}, Point{ex + arm, ey - arm}}, width,
                       solid(playerFace));
    }
    strokeCircle(canvas, cx, cy + 0.33f * r, 0.12f * r, width, solid(playerFace));
}

void drawEnemyBall(Canvas& canvas, float cx, float cy, float r) {
    // Spikes first, then the round body over their roots.
    std::vector<Point> spikes = starPoints(cx, cy, r - 0.6f, 0.62f * r, 9);
    fillPolygon(canvas, spikes, radialGradient(cx, cy, r, rgb(0xffd0b8), palette::enemySpike));
    // The outline is stroked as an open line, so the first point is repeated to close it.
    spikes.push_back(spikes.front());
    strokePolyline(canvas, spikes, std::max(1.0f, 0.045f * r), solid(rgb(0xffb8a0, 0.8f)));
    // Wider than the 0.62r notches between the spikes, so the body hides them and only the tips
    // show.
    float body = 0.76f * r;
    drawSphere(canvas, cx, cy, body, palette::enemyLight, palette::enemyDeep, rgb(0xffc2b0));

    Colour dark = rgb(0x2a0006);
    float eye = std::max(1.6f, 0.17f * r);
    for (float side : {-1.0f, 1.0f}) {
        float ex = cx + side * 0.27f * r, ey = cy - 0.02f * r;
        fillCircle(canvas, ex, ey, eye, solid(rgb(0xfff4ee)));
        fillCircle(canvas, ex - side * 0.05f * r, ey + 0.04f * r, 0.45f * eye, solid(dark));
        // A brow slanting down towards the middle: the angry look.
        strokePolyline(canvas,
                       {Point{ex + side * 0.24f * r, ey - 0.3f * r},
                        Point{ex - side * 0.2f * r, ey - 0.1f * r}},
                       std::max(1.5f, 0.1f * r), solid(dark));
    }
    // Beyond pi the arc lies above its centre: the middle is at cy + 0.3r, the ends near cy +
    // 0.41r, so the mouth turns down.
    strokePolyline(canvas, arc(cx, cy + 0.56f * r, 0.26f * r, 1.2f * pi, 1.8f * pi),
                   std::max(1.5f, 0.09f * r), solid(dark));
}

void drawBonusBall(Canvas& canvas, float cx, float cy, float r) {
    drawSphere(canvas, cx, cy, r, palette::bonusLight, palette::bonusDeep, rgb(0xfffbe6));
    std::vector<Point> star = starPoints(cx, cy + 0.04f * r, 0.66f * r, 0.28f * r, 5);
    float outline = std::max(1.0f, 0.07f * r);
    // The outline is a larger star painted first; the pale one then covers all but its border.
    fillPolygon(canvas, starPoints(cx, cy + 0.04f * r, 0.66f * r + outline, 0.28f * r + outline, 5),
                solid(rgb(0x9a4a00)));
    fillPolygon(canvas, star,
                verticalGradient(cy - 0.6f * r, rgb(0xffffff), cy + 0.6f * r, rgb(0xfff0a0)));
}

Canvas makeBallSprite(void (*drawBall)(Canvas&, float, float, float), int size) {
    Canvas sprite(size, size, Colour{0, 0, 0, 0});
    float centre = size * 0.5f, radius = size * 0.5f - 0.5f;
    drawBall(sprite, centre, centre, radius);
    // Cut to the circle so that the corners are exactly clear whatever the art does.
    std::vector<float> keep(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Signed distance from the pixel's centre to the circle. At size 64 the radius is
            // 31.5: a corner pixel is 13 outside and keeps 0, while one on the circle keeps about
            // half.
            float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre) - radius;
            keep[static_cast<size_t>(y) * size + x] = std::clamp(0.5f - d, 0.0f, 1.0f);
        }
    sprite.multiplyAlpha(keep);
    return sprite;
}
