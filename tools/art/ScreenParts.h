// Pieces the screen pictures share, so that they read as one set: the night sky, the pink
// rope, the button-like caption, and the text styles.
#pragma once

#include "Shapes.h"
#include "Text.h"

// Fills the whole picture with a vertical gradient and soft light, plus faint stars when
// `stars` is set (the menus have them; the play field stays plain).
void paintSky(Canvas& canvas, Colour top, Colour bottom, bool stars);
// A glowing pink rope through the points, in the game's rope colour.
void drawRope(Canvas& canvas, const std::vector<Point>& points, float width, float opacity = 1);
// A gentle S-curve of `steps` points from a to b that bulges `bend` pixels sideways.
std::vector<Point> ropeCurve(Point a, Point b, float bend, int steps = 24);
// A ball's fading motion trail: ghost circles behind (cx, cy) back along (dx, dy).
void drawTrail(Canvas& canvas, float cx, float cy, float r, float dx, float dy, Colour colour);
// A pill-shaped caption centred on (cx, baseline row of its text) inviting a click.
void drawClickCaption(Canvas& canvas, TextFont& font, const std::string& text, float cx,
                      float baseline);

// Large headings: gradient fill from `top` to `bottom` colour across the glyphs' height.
TextStyle headingStyle(float baseline, int size, Colour top, Colour bottom);
// Readable running text: light with a dark outline and a soft shadow.
TextStyle bodyStyle();
