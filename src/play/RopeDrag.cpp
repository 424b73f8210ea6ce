/*
 * Lays a rope from a press, a run of drags and a release. The rubber line runs from the last laid
 * point to the pointer, while currentRope collects segments until commitRope hands them over. That
 * happens on release, when the pointer drops into the bottom strip, or when the rope reaches its
 * longest length. While isDrawing is true currentRope holds a rope; after a commit it may be null.
 */
#include "play/RopeDrag.h"

#include "play/Ball.h"
#include "play/Effects.h"
#include "play/MathUtil.h"
#include "play/World.h"
#include "play/WorldState.h"

namespace {
constexpr float newRopeThickness = 1.5f;
constexpr double minPointDistanceSquared = 4; // a new point every 2 units

void setRubberLine(RopeSegment& rubberLine, float x1, float y1, float x2, float y2) {
    rubberLine.setX1(x1);
    rubberLine.setY1(y1);
    rubberLine.setX2(x2);
    rubberLine.setY2(y2);
}

// Hands a rope with at least one segment to the rope list and spawns the enemies its ink
// owes. An empty rope commits nothing and stays as currentRope.
void commitRope(World& world) {
    bool& isDrawing = world.isDrawing;
    std::unique_ptr<Rope>& currentRope = world.currentRope;
    isDrawing = false;
    if (currentRope->segmentCount() > 0) {
        // The length must be read before the move below empties currentRope.
        const int owed = world.inkMeter.add(currentRope->getLength());
        world.ropeList.add(std::move(currentRope));
        currentRope.reset();
        for (int i = 0; i < owed; ++i) {
            std::unique_ptr<Ball> enemy = spawnBall(world.random);
            enemy->setKind(Enemy);
            playEffect(world.effects, Pop4);
            world.ballField.add(std::move(enemy));
        }
    }
    setRubberLine(world.rubberLine, 0, 0, 0, 0);
}
} // namespace

void beginRope(World& world, float x, float y) {
    bool& isDrawing = world.isDrawing;
    std::unique_ptr<Rope>& currentRope = world.currentRope;
    RopeSegment& rubberLine = world.rubberLine;
    // A press while a rope is being laid abandons it: its segments are not committed and owe no
    // ink, and the release that follows does nothing.
    if (isDrawing) {
        isDrawing = false;
        return;
    }
    isDrawing = true;
    currentRope.reset(new Rope());
    currentRope->setThickness(newRopeThickness);
    setRubberLine(rubberLine, x, y, x, y);
}

void dragRope(World& world, float x, float y) {
    bool& isDrawing = world.isDrawing;
    std::unique_ptr<Rope>& currentRope = world.currentRope;
    RopeSegment& rubberLine = world.rubberLine;
    if (!isDrawing) {
        return;
    }
    rubberLine.setX2(x);
    rubberLine.setY2(y);
    if (y < static_cast<float>(arenaBottom + stripHeight)) {
        commitRope(world);
        return;
    }
    // Measured from the last laid point: from (0, 30), a move to (1, 31) gives 2 and adds nothing,
    // while (2, 30) gives 4 and adds a point.
    if (distanceSquared(rubberLine.getX1(), rubberLine.getY1(), x, y) < minPointDistanceSquared) {
        return;
    }

    if (currentRope->segmentCount() == 0) {
        playEffect(world.effects, Draw2);
        currentRope->addFirstSegment(rubberLine.getX1(), rubberLine.getY1(), rubberLine.getX2(),
                                     rubberLine.getY2());
    } else {
        currentRope->addPoint(x, y);
    }
    currentRope->updateLength();
    // Both ends move to the new point, so the next distance is measured from there.
    setRubberLine(rubberLine, x, y, x, y);

    if (currentRope->getLength() >= longestRope) {
        commitRope(world);
    }
}

void endRope(World& world, float x, float y) {
    if (!world.isDrawing) {
        return;
    }
    Rope& rope = *world.currentRope;
    // A drag that never got 2 units away has no segment, so its release adds no point; commitRope
    // still runs to end the drawing and clear the rubber line.
    if (rope.segmentCount() > 0) {
        rope.addPoint(x, y);
        rope.updateLength();
    }
    commitRope(world);
}
