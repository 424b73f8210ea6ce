#pragma once
#include "play/RopeSegment.h"

#include <memory>
#include <vector>

class Ball;

// A polyline of segments with one thickness and one total length. Committed ropes deflect balls
// and thin away.
class Rope {
  public:
    // In the order laid; each starts where the one before it ends. Appended through addSegment
    // only, which keeps the box below.
    std::vector<std::unique_ptr<RopeSegment>> segments;
    float thickness = 0; // full width of the band; the creator sets it
    float length = 0;    // sum of the segments' lengths
    // The box round every segment's end points, kept by addSegment: a ball clear of it by more
    // than its radius touches no segment, and collide skips the rope.
    float left = 0, right = 0, bottom = 0, top = 0;

    // Hands every field above to visit, in order.
    template <typename Self, typename Visit> static void eachField(Self& r, Visit&& visit) {
        visit(r.segments);
        visit(r.thickness);
        visit(r.length);
        visit(r.left);
        visit(r.right);
        visit(r.bottom);
        visit(r.top);
    }

    int segmentCount() const { return static_cast<int>(segments.size()); }
    float getThickness() const { return thickness; }
    void setThickness(float t) { thickness = t; }
    float getLength() const { return length; }

    // Appends a recomputed segment, owns it, adds its length and widens the box round it.
    void addSegment(std::unique_ptr<RopeSegment> segment);
    // Starts the rope: appends a recomputed segment from (x1, y1) to (x2, y2) through
    // addSegment. Later segments come through addPoint.
    void addFirstSegment(float x1, float y1, float x2, float y2);
    // Appends a segment from the last segment's second end point to (x, y). The rope must have
    // a segment already.
    void addPoint(float x, float y);
    // Sums the segments' lengths afresh.
    void updateLength();
    void thin(float amount) { thickness -= amount; }

    // Offers the ball to each segment in order; stops at, and returns true for, the first that
    // bounces it.
    bool collide(Ball& ball, float dt) const;
};

// Every committed rope, oldest first. Thins them each play frame, drops the vanished ones and
// lets them deflect the balls.
class RopeList {
  public:
    std::vector<std::unique_ptr<Rope>> ropes;

    template <typename Self, typename Visit> static void eachField(Self& l, Visit&& visit) {
        visit(l.ropes);
    }

    // Appends a committed rope and owns it.
    void add(std::unique_ptr<Rope> rope);
    // Destroys the first entry that is this very rope; the rest keep their order. A rope not in
    // the list changes nothing.
    void remove(const Rope* rope);
    // Thins every rope by a third of a unit per second and removes those at 0 or below.
    void update(float dt);
    // Offers the ball to each rope, oldest first; stops at, and returns true for, the first that
    // bounces it, so a ball bounces at most once a frame.
    bool collide(Ball& ball, float dt) const;
};
