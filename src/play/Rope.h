#pragma once
#include "play/RopeSegment.h"

#include <memory>
#include <vector>

class Ball;

// A polyline of segments with one thickness and one total length. Committed ropes are drawn
// as pink bands, deflect balls and thin away; the rope in progress is drawn as thin lines.
class Rope {
  public:
    // In drawing order; each starts where the one before it ends.
    std::vector<std::unique_ptr<RopeSegment>> segments;
    float thickness = 0; // full width of the band; the creator sets it
    float length = 0;    // sum of the segments' lengths

    int segmentCount() const { return static_cast<int>(segments.size()); }
    float getThickness() const { return thickness; }
    void setThickness(float t) { thickness = t; }
    float getLength() const { return length; }

    // Appends a recomputed segment, owns it, and adds its length. Called by rope drawing for
    // the first segment and by addPoint for the rest.
    void addSegment(std::unique_ptr<RopeSegment> segment);
    // Appends a segment from the last segment's second end point to (x, y). The rope must have
    // a segment already. Called by rope drawing as the pointer moves and on release.
    void addPoint(float x, float y);
    // Sums the segments' lengths afresh. Called by rope drawing after each new point.
    void updateLength();
    // Makes the rope thinner by amount. Called by the rope list every play frame.
    void thin(float amount) { thickness -= amount; }

    // Offers the ball to each segment in order; stops at, and returns true for, the first that
    // bounces it. Called by the rope list for every ball after it moves.
    bool collide(Ball& ball, float dt);

    // The committed rope as a band of its thickness, with a joint covering each bend. Called by
    // the rope list in every play frame.
    void draw() const;
    // The rope in progress as lines of its thickness. Leaves its colour and line width set, so
    // the rubber line drawn next matches. Called by the frame while a rope exists.
    void drawLines() const;
};

// Every committed rope, oldest first. Thins them each play frame, drops the vanished ones,
// draws them and lets them deflect the balls.
class RopeList {
  public:
    std::vector<std::unique_ptr<Rope>> ropes;

    // Appends a committed rope and owns it. Called by rope drawing's commit.
    void add(std::unique_ptr<Rope> rope);
    // Destroys the first entry that is this very rope; the rest keep their order. A rope not in
    // the list changes nothing. Called by update.
    void remove(const Rope* rope);
    // Thins every rope by a third of a unit per second and removes those at 0 or below. Called
    // by the frame in every play frame, after the ball field's update.
    void update(float dt);
    // Draws every rope, oldest first, so newer ropes lie on top. Called by the play frame.
    void draw() const;
    // Offers the ball to each rope, oldest first; stops at, and returns true for, the first that
    // bounces it, so a ball bounces at most once a frame. Called by the ball field per ball.
    bool collide(Ball& ball, float dt);
};

// The one list of committed ropes, empty at start-up, for the whole run.
extern RopeList ropeList;
