/*
 * Grows, softens and paints coverage masks. dilate and blur return new masks of the input's size,
 * so the caller must leave enough empty margin for the spread or it is cut off at the border.
 * paintMask then sends the result through Canvas::blend, which drops whatever falls outside the
 * picture.
 */
#include "Mask.h"

#include <algorithm>
#include <cmath>

Mask dilate(const Mask& mask, float radius) {
    Mask out(mask.width, mask.height);
    int reach = static_cast<int>(std::ceil(radius + 0.5f));
    // The disc's offsets with the weight each gets at its soft rim, worked out once.
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // For radius 2 the weight is 1 up to 1.5 pixels away, 0.5 at 2 and 0 from 2.5 on.
            float w = std::clamp(radius + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            if (w > 0.0f)
                taps.push_back(Tap{dx, dy, w});
        }
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            float best = 0.0f;
            // The strongest tap wins instead of a sum, so coverage cannot build up past the
            // source's own.
            for (const Tap& t : taps)
                best = std::max(best, mask.get(x + t.dx, y + t.dy) * t.weight);
            out.at(x, y) = best;
        }
    return out;
}

namespace {

// One box blur along rows (alongX) or columns, with empty space beyond the edges.
Mask boxPass(const Mask& in, int radius, bool alongX) {
    Mask out(in.width, in.height);
    float scale = 1.0f / (2 * radius + 1);
    int lines = alongX ? in.height : in.width;
    int length = alongX ? in.width : in.height;
    for (int line = 0; line < lines; ++line) {
        auto get = [&](int i) { return alongX ? in.get(i, line) : in.get(line, i); };
        // A running sum over 2 * radius + 1 values: each step adds the one entering and drops the
        // one leaving, so the cost per pixel does not grow with the radius. The input must stay
        // unmodified, hence the separate output.
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i)
            sum += get(i);
        for (int i = 0; i < length; ++i) {
            (alongX ? out.at(i, line) : out.at(line, i)) = sum * scale;
            sum += get(i + radius + 1) - get(i - radius);
        }
    }
    return out;
}

} // namespace

Mask blur(const Mask& mask, int radius) {
    if (radius <= 0)
        return mask;
    Mask out = mask;
    // Each pass spreads by radius, so three reach 3 * radius pixels: 6 for a radius of 2.
    for (int pass = 0; pass < 3; ++pass)
        out = boxPass(boxPass(out, radius, true), radius, false);
    return out;
}

void paintMask(Canvas& canvas, const Mask& mask, int left, int top, const Paint& paint) {
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            float coverage = mask.values[static_cast<size_t>(y) * mask.width + x];
            if (coverage > 0.0f)
                canvas.blend(left + x, top + y, paint(left + x + 0.5f, top + y + 0.5f), coverage);
        }
}
