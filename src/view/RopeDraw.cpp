// The ropes' drawing, apart from the rules in RopeSegment.cpp and Rope.cpp.
#include "play/Rope.h"
#include "play/RopeSegment.h"

#include <GL/gl.h>

namespace {
void ropeColour() {
    glColor4f(1, 0, 0.917f, 1);
}

// One corner of the band: the point (x, y) moved by side * h along the normal (dirY, -dirX).
void bandVertex(const RopeSegment& s, float x, float y, double sideH) {
    glVertex2f(static_cast<float>(x + s.dirY * sideH), static_cast<float>(y - s.dirX * sideH));
}
} // namespace

void RopeSegment::draw() const {
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

// Every band and joint is a convex quad of one colour, so all of them go in one GL_QUADS
// primitive: the renderer covers exactly the same pixels as with one polygon each, without a
// separate draw for each quad.
void Rope::draw() const {
    ropeColour();
    const double h = thickness * 0.5f;
    const size_t n = segments.size();
    glBegin(GL_QUADS);
    for (size_t i = 0; i < n; ++i) {
        const RopeSegment& a = *segments[i];
        bandVertex(a, a.x1, a.y1, h);
        bandVertex(a, a.x2, a.y2, h);
        bandVertex(a, a.x2, a.y2, -h);
        bandVertex(a, a.x1, a.y1, -h);
        if (i + 1 < n) {
            // Corners at h from the shared point on both normals, taken +A, +B, -A, -B, so
            // the quad fills the wedge-shaped gaps on both sides of the bend.
            const RopeSegment& b = *segments[i + 1];
            bandVertex(a, a.x2, a.y2, h);
            bandVertex(b, b.x1, b.y1, h);
            bandVertex(a, a.x2, a.y2, -h);
            bandVertex(b, b.x1, b.y1, -h);
        }
    }
    glEnd();
}

void Rope::drawLines() const {
    ropeColour();
    glLineWidth(thickness);
    for (const auto& segment : segments) {
        segment->draw();
    }
}

void RopeList::draw() const {
    for (const auto& rope : ropes) {
        rope->draw();
    }
}
