#include "app/GameState.h"
#include "app/Mouse.h"
#include "play/BallField.h"
#include "play/Fnv.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeDrawing.h"
#include "replay/Recording.h"
#include "text/Score.h"

namespace {
// The world's fields, one by one.
class StateHash : public Fnv {
  public:
    void addBall(const Ball& b) {
        add(static_cast<int32_t>(b.kind));
        add(b.x);
        add(b.y);
        add(b.vx);
        add(b.vy);
        add(b.radius);
        add(b.lifetime);
        add(b.blinkTimer);
        add(b.alpha);
    }
    void addSegment(const RopeSegment& s) {
        add(s.x1);
        add(s.y1);
        add(s.x2);
        add(s.y2);
    }
    void addRope(const Rope& rope) {
        add(rope.thickness);
        add(rope.length);
        add(static_cast<uint32_t>(rope.segments.size()));
        for (const auto& segment : rope.segments) {
            addSegment(*segment);
        }
    }
};
} // namespace

uint64_t worldStateHash() {
    StateHash h;
    h.add(static_cast<uint32_t>(ballField.balls.size()));
    for (const auto& ball : ballField.balls) {
        h.addBall(*ball);
    }
    h.addBall(ballField.player);
    h.add(ballField.bonusTimer);
    h.add(static_cast<uint32_t>(ropeList.ropes.size()));
    for (const auto& rope : ropeList.ropes) {
        h.addRope(*rope);
    }
    h.add(static_cast<uint8_t>(currentRope != nullptr));
    if (currentRope) {
        h.addRope(*currentRope);
    }
    h.add(static_cast<uint8_t>(isDrawing));
    h.addSegment(rubberLine);
    h.add(inkMeter.ink);
    h.add(inkMeter.totalInk);
    h.add(Score::instance()->points);
    h.add(static_cast<int32_t>(gameState));
    const Mouse* mouse = Mouse::instance();
    h.add(mouse->worldX);
    h.add(mouse->worldY);
    return h.hash;
}
