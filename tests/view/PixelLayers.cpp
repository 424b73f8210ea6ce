/*
 * Checks flat-coloured drawing against a list of convex shapes instead of a stored picture. A test
 * calls beginFlatDrawing, draws, then calls expectLayers while the result is still in the buffer.
 * That reads the region back, works out each pixel's expected colour from its signed distance to
 * every layer, and reports the mismatches.
 */
#include "view/PixelLayers.h"

#include "play/World.h"
#include "view/Camera.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

namespace {
constexpr double pixelsPerUnit = stagePixelsPerUnit;
} // namespace

// Needs x0 < x1 and y0 < y1; swapping one pair turns the corners clockwise and flips the sign of
// edgeDistance.
Layer box(double x0, double y0, double x1, double y1, Pixel colour) {
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour};
}

namespace {
// The largest signed distance from p to the lines of the shape's edges, outward positive. It
// is negative inside, and for a point outside it never exceeds the true distance.
double edgeDistance(const Layer& layer, FieldPoint p) {
    // For box(0, 0, 4, 2) and the point (5, 1) the edges give -1, 1, -1 and -5, so the result is
    // 1: outside, one unit from the right edge.
    double worst = -std::numeric_limits<double>::infinity();
    const size_t n = layer.corners.size();
    for (size_t i = 0; i < n; ++i) {
        const FieldPoint a = layer.corners[i];
        const FieldPoint b = layer.corners[(i + 1) % n];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double len = std::hypot(ex, ey);
        if (len == 0) {
            continue;
        }
        // Counter-clockwise corners: the outward normal is (ey, -ex).
        worst = std::max(worst, ((p.x - a.x) * ey - (p.y - a.y) * ex) / len);
    }
    return worst;
}

bool near(Pixel got, Pixel want) {
    return std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 &&
           std::abs(got.b - want.b) <= 1;
}
} // namespace

int expectLayers(const std::vector<Layer>& layers, Pixel background, double x0, double y0,
                 double x1, double y1, double marginPx) {
    // The clamps keep the read inside the window: x1 = 50 maps to column 1024 and is cut to 1023.
    // The rectangle must overlap the window, or w or h would not be positive.
    const int px0 = std::max(0, static_cast<int>(std::floor((x0 + 50) * pixelsPerUnit)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0 * pixelsPerUnit)));
    const int px1 = std::min(1023, static_cast<int>(std::ceil((x1 + 50) * pixelsPerUnit)));
    const int py1 = std::min(767, static_cast<int>(std::ceil(y1 * pixelsPerUnit)));
    const int w = px1 - px0 + 1;
    const int h = py1 - py0 + 1;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(px0, py0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

    const double margin = marginPx / pixelsPerUnit;
    int checked = 0;
    int failures = 0;
    for (int py = py0; py <= py1; ++py) {
        for (int px = px0; px <= px1; ++px) {
            const FieldPoint centre{(px + 0.5) / pixelsPerUnit - 50, (py + 0.5) / pixelsPerUnit};
            const Pixel* want = &background;
            bool clear = true;
            for (const Layer& layer : layers) {
                const double d = edgeDistance(layer, centre);
                // An edge counts even where a later layer hides it, so the pixel is skipped either
                // way.
                if (std::fabs(d) < margin) {
                    clear = false;
                } else if (d < 0) {
                    // No break here: layers are listed in drawing order, and the last one covering
                    // the pixel wins.
                    want = &layer.colour;
                }
            }
            if (!clear) {
                continue;
            }
            ++checked;
            const uint8_t* p = &rgba[(static_cast<size_t>(py - py0) * w + (px - px0)) * 4];
            const Pixel got{p[0], p[1], p[2], p[3]};
            // Every mismatch is counted, but only the first five are described, so a misplaced
            // shape does not flood the log.
            if (!near(got, *want) && ++failures <= 5) {
                ADD_FAILURE() << "pixel (" << px << ", " << py << ") = world (" << centre.x << ", "
                              << centre.y << ") is " << int(got.r) << "," << int(got.g) << ","
                              << int(got.b) << ", want " << int(want->r) << "," << int(want->g)
                              << "," << int(want->b);
            }
        }
    }
    EXPECT_EQ(failures, 0) << "pixels of the wrong colour";
    return checked;
}

void beginFlatDrawing(float r, float g, float b) {
    ensureGlWindow();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    // Drawing a rope in progress leaves its thickness as the line width, so it is reset here.
    glLineWidth(1);
    clearTo(r, g, b);
    Camera::instance()->applyView();
}
