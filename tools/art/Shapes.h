// Anti-aliased shapes. Each shape is a signed distance (negative inside, in pixels); a
// pixel's coverage falls from 1 to 0 across the shape's edge, which gives smooth edges
// without supersampling. Colours come from a Paint, so any shape can carry a gradient.
#pragma once

#include "Canvas.h"

#include <functional>
#include <vector>

struct Point {
    float x = 0, y = 0;
};

// Colour at a pixel centre; solid colours and gradients are both Paints.
using Paint = std::function<Colour(float x, float y)>;
// Signed distance from a pixel centre to a shape's edge.
using Distance = std::function<float(float x, float y)>;

Paint solid(Colour c);
// From `top` at y0 to `bottom` at y1, held constant beyond them.
Paint verticalGradient(float y0, Colour top, float y1, Colour bottom);
// From `inner` at (cx, cy) to `outer` at `radius` and beyond.
Paint radialGradient(float cx, float cy, float radius, Colour inner, Colour outer);

// Paints `paint` through the shape `distance` inside the pixel box [x0, x1) x [y0, y1).
// `edge` is how many pixels the coverage takes to fall from 1 to 0.
void fillShape(Canvas& canvas, float x0, float y0, float x1, float y1, const Distance& distance,
               const Paint& paint, float edge = 1.0f);

void fillRect(Canvas& canvas, float x0, float y0, float x1, float y1, const Paint& paint);
void fillCircle(Canvas& canvas, float cx, float cy, float r, const Paint& paint, float edge = 1.0f);
// A ring of the given width centred on radius r.
void strokeCircle(Canvas& canvas, float cx, float cy, float r, float width, const Paint& paint,
                  float edge = 1.0f);
void fillRoundedRect(Canvas& canvas, float x0, float y0, float x1, float y1, float radius,
                     const Paint& paint);
void strokeRoundedRect(Canvas& canvas, float x0, float y0, float x1, float y1, float radius,
                       float width, const Paint& paint);
// A closed polygon, filled by the even-odd rule.
void fillPolygon(Canvas& canvas, const std::vector<Point>& points, const Paint& paint,
                 float edge = 1.0f);
// An open line through the points with round ends and joins.
void strokePolyline(Canvas& canvas, const std::vector<Point>& points, float width,
                    const Paint& paint, float edge = 1.0f);
// A soft halo: `colour` at the centre fading smoothly to nothing at `radius`.
void glow(Canvas& canvas, float cx, float cy, float radius, Colour colour);

// The corners of an n-pointed star, alternating outer and inner radius, first point
// at `turn` radians clockwise from straight up.
std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int n,
                              float turn = 0.0f);
