/*
 * Turns shapes and colour functions into blended canvas pixels. The fill, stroke and glow
 * functions build a distance function and a bounding box and hand both to fillShape, which walks
 * the box, converts distance into coverage and blends the paint through it. Distances are negative
 * inside, so a stroke is the absolute distance less half its width. Nothing is kept between calls;
 * lambdas that capture the caller's points by reference work because fillShape has finished with
 * them before it returns.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

float segmentDistance(float px, float py, const Point& a, const Point& b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    // t is how far along a to b the nearest point lies. Clamping keeps it on the segment, and a
    // zero-length segment takes t = 0, which measures to a instead of dividing by zero.
    float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

float roundedRectDistance(float px, float py, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // Shrinking the half-size by r and subtracting r at the end rounds the corners. For a 20 x 10
    // box with r = 3 the inner half-size is 7 x 2; a point 10 right of the centre has qx = 3, and
    // 3 + 0 - 3 = 0 puts it on the edge.
    float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
    float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // Within the inner box `outside` is 0, and the larger of qx and qy, not above zero there,
    // supplies the depth below the nearest side.
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

} // namespace

Paint solid(Colour c) {
    return [c](float, float) { return c; };
}

Paint verticalGradient(float y0, Colour top, float y1, Colour bottom) {
    return [=](float, float y) {
        return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f));
    };
}

Paint radialGradient(float cx, float cy, float radius, Colour inner, Colour outer) {
    return [=](float x, float y) {
        return mix(inner, outer, std::clamp(std::hypot(x - cx, y - cy) / radius, 0.0f, 1.0f));
    };
}

void fillShape(Canvas& canvas, float x0, float y0, float x1, float y1, const Distance& distance,
               const Paint& paint, float edge) {
    // The box is rounded outwards and clipped to the canvas, so blend gets only valid pixels and a
    // box wholly off the canvas runs no loop.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(canvas.width, static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(canvas.height, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // With edge = 1, a pixel centre on the outline gets 0.5, one a quarter pixel inside
            // gets 0.75, and half a pixel either way reaches 1 or 0.
            float coverage = std::clamp(0.5f - distance(px, py) / edge, 0.0f, 1.0f);
            if (coverage > 0.0f)
                canvas.blend(x, y, paint(px, py), coverage);
        }
    }
}

// The constant distance gives full coverage everywhere, so the sides are not anti-aliased: the
// outward rounding decides them, and x from 10.4 to 12.2 fills columns 10 to 12.
void fillRect(Canvas& canvas, float x0, float y0, float x1, float y1, const Paint& paint) {
    fillShape(
        canvas, x0, y0, x1, y1, [](float, float) { return -1.0f; }, paint);
}

void fillCircle(Canvas& canvas, float cx, float cy, float r, const Paint& paint, float edge) {
    // Coverage reaches edge / 2 beyond r, so the box needs a margin or the soft rim would be cut
    // off square.
    float m = r + edge + 1;
    fillShape(
        canvas, cx - m, cy - m, cx + m, cy + m,
        [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, paint, edge);
}

void strokeCircle(Canvas& canvas, float cx, float cy, float r, float width, const Paint& paint,
                  float edge) {
    float m = r + width + edge + 1;
    fillShape(
        canvas, cx - m, cy - m, cx + m, cy + m,
        [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; },
        paint, edge);
}

void fillRoundedRect(Canvas& canvas, float x0, float y0, float x1, float y1, float radius,
                     const Paint& paint) {
    fillShape(
        canvas, x0 - 2, y0 - 2, x1 + 2, y1 + 2,
        [=](float x, float y) { return roundedRectDistance(x, y, x0, y0, x1, y1, radius); }, paint);
}

void strokeRoundedRect(Canvas& canvas, float x0, float y0, float x1, float y1, float radius,
                       float width, const Paint& paint) {
    float m = width + 2;
    fillShape(
        canvas, x0 - m, y0 - m, x1 + m, y1 + m,
        [=](float x, float y) {
            // The absolute value makes both sides of the outline count alike, giving a band that
            // reaches width / 2 inwards and outwards.
            return std::abs(roundedRectDistance(x, y, x0, y0, x1, y1, radius)) - width * 0.5f;
        },
        paint);
}

void fillPolygon(Canvas& canvas, const std::vector<Point>& points, const Paint& paint, float edge) {
    if (points.size() < 3)
        return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    auto distance = [&points](float x, float y) {
        float best = 1e30f;
        bool inside = false;
        // j trails i by one and starts at the last point, so the closing edge is included without
        // repeating the first point in the list.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            best = std::min(best, segmentDistance(x, y, a, b));
            // Counts edges that cross this row to the right of x. Treating each end as either
            // above or not above counts a shared corner consistently, and skips horizontal edges,
            // which would divide by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -best : best;
    };
    fillShape(canvas, x0 - edge - 1, y0 - edge - 1, x1 + edge + 1, y1 + edge + 1, distance, paint,
              edge);
}

void strokePolyline(Canvas& canvas, const std::vector<Point>& points, float width,
                    const Paint& paint, float edge) {
    if (points.empty())
        return;
    float m = width * 0.5f + edge + 1;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    auto distance = [&points, width](float x, float y) {
        // Starting from the first point lets a single-point line come out as a round dot.
        float best = std::hypot(x - points[0].x, y - points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            best = std::min(best, segmentDistance(x, y, points[i - 1], points[i]));
        return best - width * 0.5f;
    };
    fillShape(canvas, x0 - m, y0 - m, x1 + m, y1 + m, distance, paint, edge);
}

void glow(Canvas& canvas, float cx, float cy, float radius, Colour colour) {
    auto halo = [=](float x, float y) {
        float t = std::hypot(x - cx, y - cy) / radius;
        // The squared form levels out at both ends, so no rim shows at the radius; halfway out it
        // is 0.75 * 0.75, about 0.56.
        float fallOff = t >= 1 ? 0 : (1 - t * t) * (1 - t * t);
        return fade(colour, fallOff);
    };
    fillShape(
        canvas, cx - radius, cy - radius, cx + radius, cy + radius,
        [](float, float) { return -1.0f; }, halo);
}

std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int n, float turn) {
    std::vector<Point> points;
    const float pi = 3.14159265f;
    for (int i = 0; i < 2 * n; ++i) {
        // Corners are pi / n apart, 36 degrees for n = 5. Sine for x and minus cosine for y put
        // angle 0 at the top and turn clockwise, since rows grow downwards.
        float angle = turn + i * pi / n;
        float r = (i % 2 == 0) ? outer : inner;
        points.push_back(Point{cx + r * std::sin(angle), cy - r * std::cos(angle)});
    }
    return points;
}
