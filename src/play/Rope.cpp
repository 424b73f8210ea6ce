#include "play/Rope.h"

#include "play/Ball.h"
#include "play/World.h"

#include <algorithm>

namespace {
std::unique_ptr<RopeSegment> segmentBetween(float x1, float y1, float x2, float y2) {
    std::unique_ptr<RopeSegment> segment(new RopeSegment());
    segment->setX1(x1);
    segment->setY1(y1);
    segment->setX2(x2);
    segment->setY2(y2);
    segment->recompute();
    return segment;
}
} // namespace

void Rope::addSegment(std::unique_ptr<RopeSegment> segment) {
    const RopeSegment& s = *segment;
    if (segments.empty()) {
        left = right = s.x1;
        bottom = top = s.y1;
    }
    left = std::min({left, s.x1, s.x2});
    right = std::max({right, s.x1, s.x2});
    bottom = std::min({bottom, s.y1, s.y2});
    top = std::max({top, s.y1, s.y2});
    length += segment->length;
    segments.push_back(std::move(segment));
}

void Rope::addFirstSegment(float x1, float y1, float x2, float y2) {
    addSegment(segmentBetween(x1, y1, x2, y2));
}

void Rope::addPoint(float x, float y) {
    const RopeSegment& last = *segments.back();
    addSegment(segmentBetween(last.x2, last.y2, x, y));
}

void Rope::updateLength() {
    length = 0;
    for (const auto& segment : segments) {
        length += segment->length;
    }
}

bool Rope::collide(Ball& ball, float dt) const {
    // A segment bounces only a ball whose centre is within its radius of a point of the
    // segment, so a centre farther than that from the box cannot touch the rope. The slack
    // covers the rounding of the segment test's own arithmetic; a NaN centre fails every
    // comparison and goes on to the segments as before.
    constexpr double slack = 1;
    const double reach = static_cast<double>(ball.getRadius()) + slack;
    const double cx = ball.getX();
    const double cy = ball.getY();
    if (cx < left - reach || cx > right + reach || cy < bottom - reach || cy > top + reach) {
        return false;
    }
    for (const auto& segment : segments) {
        if (segment->bounce(ball, dt)) {
            return true;
        }
    }
    return false;
}

void RopeList::add(std::unique_ptr<Rope> rope) {
    ropes.push_back(std::move(rope));
}

void RopeList::remove(const Rope* rope) {
    const auto found =
        std::find_if(ropes.begin(), ropes.end(),
                     [rope](const std::unique_ptr<Rope>& r) { return r.get() == rope; });
    if (found != ropes.end()) {
        ropes.erase(found);
    }
}

void RopeList::update(float dt) {
    const float amount = static_cast<float>(dt * ropeThinningPerSecond);
    // Removal shortens the list, so the walk stays on the same place after one.
    size_t i = 0;
    while (i < ropes.size()) {
        Rope* rope = ropes[i].get();
        rope->thin(amount);
        if (rope->getThickness() <= 0) {
            remove(rope);
        } else {
            ++i;
        }
    }
}

bool RopeList::collide(Ball& ball, float dt) const {
    for (const auto& rope : ropes) {
        if (rope->collide(ball, dt)) {
            return true;
        }
    }
    return false;
}
