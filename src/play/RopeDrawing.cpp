/*
 * Builds a rope from pointer events: beginRope sets the anchor, dragRope turns the stretch from
 * anchor to pointer into a segment once it is long enough, and endRope closes the rope. The last
 * two finish through commitRope, which clears isDrawing, so further drags and releases do nothing
 * until the next press. The rubber line doubles as memory: its first end is the anchor.
 */
#include "play/RopeDrawing.h"

#include "play/Ball.h"
#include "play/BallField.h"
#include "play/Effects.h"
#include "play/InkMeter.h"
#include "play/MathUtil.h"
#include "play/World.h"

namespace {
constexpr float newRopeThickness = 1.5f;
constexpr double minPointDistanceSquared = 4; // a new point every 2 units

void setRubberLine(float x1, float y1, float x2, float y2) {
    rubberLine.setX1(x1);
    rubberLine.setY1(y1);
    rubberLine.setX2(x2);
    rubberLine.setY2(y2);
}

// Hands a rope with at least one segment to the rope list and spawns the enemies its ink
// owes. An empty rope commits nothing and stays as currentRope.
void commitRope() {
    isDrawing = false;
    if (currentRope->segmentCount() > 0) {
        // The length is taken before the list takes over the rope, as currentRope cannot be read
        // after that.
        const int owed = inkMeter.add(currentRope->getLength());
        ropeList.add(std::move(currentRope));
        currentRope.reset();
        for (int i = 0; i < owed; ++i) {
            std::unique_ptr<Ball> enemy = spawnBall();
            enemy->setKind(Enemy);
            playEffect(Pop4);
            ballField.add(std::move(enemy));
        }
    }
    setRubberLine(0, 0, 0, 0);
}
} // namespace

void beginRope(float x, float y) {
    if (isDrawing) {
        isDrawing = false;
        return;
    }
    isDrawing = true;
    currentRope.reset(new Rope());
    currentRope->setThickness(newRopeThickness);
    setRubberLine(x, y, x, y);
}

void dragRope(float x, float y) {
    if (!isDrawing) {
        return;
    }
    rubberLine.setX2(x);
    rubberLine.setY2(y);
    // Tested before the distance, so even a tiny move into the strip commits, without adding that
    // point. At y 7.5 the rope goes on, at 7.4 it commits.
    if (y < static_cast<float>(arenaBottom + stripHeight)) {
        commitRope();
        return;
    }
    // Squares are compared: from (0, 10), a move to (1, 11) gives 2 and adds nothing, one to (2,
    // 10) gives 4 and adds a point.
    if (distanceSquared(rubberLine.getX1(), rubberLine.getY1(), x, y) < minPointDistanceSquared) {
        return;
    }

    if (currentRope->segmentCount() == 0) {
        playEffect(Draw2);
        currentRope->addFirstSegment(rubberLine.getX1(), rubberLine.getY1(), rubberLine.getX2(),
                                     rubberLine.getY2());
    } else {
        currentRope->addPoint(x, y);
    }
    currentRope->updateLength();
    setRubberLine(x, y, x, y);

    if (currentRope->getLength() >= longestRope) {
        commitRope();
    }
}

void endRope(float x, float y) {
    if (!isDrawing) {
        return;
    }
    if (currentRope->segmentCount() > 0) {
        currentRope->addPoint(x, y);
        currentRope->updateLength();
    }
    commitRope();
}
