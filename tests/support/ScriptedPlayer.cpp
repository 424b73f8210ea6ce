#include "support/ScriptedPlayer.h"

#include "app/Mouse.h"
#include "play/BallField.h"
#include "play/Input.h"
#include "play/World.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double pi = 3.14159265358979323846;
// A rope lasts 4.5 s; with a ring every 3.5 s the next is in place before the last vanishes.
constexpr double ringPeriod = 3.5;
constexpr int restEvery = 6;          // one cycle in this many, the hand rests and the ring lapses
constexpr double otherAfter = 1;      // seconds into a cycle for the other things a hand does
constexpr double handSpeed = 100;     // units per second while laying a rope
constexpr double eventSpacing = 0.01; // the mouse reports about a hundred moves a second
constexpr double retryAfter = 0.05;   // seconds before looking again at a ring put off
// Corners of the hexagonal ring lie this far from the player's centre: the ring closes before
// the rope reaches 40 units, and an enemy bouncing off it from outside stays more than 5 units
// from the player's centre, so cannot reach it. Straight sides bend only at the six corners.
constexpr double ringRadiusLow = 6.0, ringRadiusHigh = 6.2;
constexpr double enemyRadius = 2;
constexpr double pixelsPerUnit = stagePixelsPerUnit;
} // namespace

void ScriptedPlayer::act(double time) {
    if (stroke == Stroke::Ring && enemyNearRing()) {
        dropRing(time);
    }
    if (events.empty()) {
        stroke = Stroke::None;
        if (time >= nextCycle) {
            startCycle(time);
        } else if (nextOther >= 0 && time >= nextOther) {
            planOther(time);
            nextOther = -1;
        }
    }
    while (!events.empty() && events.front().time <= time) {
        const Event e = events.front();
        events.pop_front();
        send(e);
    }
}

// The pixel of the world point, the inverse of the stage's mapping: stagePixelsPerUnit, the
// top row at y = 75. The press and the release come at the point of a movement, since the game
// starts and ends a rope where the pointer last moved.
void ScriptedPlayer::send(const Event& e) const {
    const int px = static_cast<int>(std::lround((e.x + 50) * pixelsPerUnit));
    const int py = static_cast<int>(std::lround((arenaTop - e.y) * pixelsPerUnit));
    input(InputKind::Motion, px, py);
    if (e.action == Action::Press) {
        input(InputKind::Press, px, py);
    } else if (e.action == Action::Release) {
        input(InputKind::Release, px, py);
    }
}

// Through the game's mouse handler, which records the event and then applies it, or straight
// to the rules' one way in.
void ScriptedPlayer::input(InputKind kind, int px, int py) const {
    if (!viaMouse) {
        applyInput(world, kind, leftButton, px, py);
    } else if (kind == InputKind::Motion) {
        Mouse::instance()->onMotion(px, py);
    } else {
        Mouse::instance()->onButton(GLUT_LEFT_BUTTON,
                                    kind == InputKind::Press ? GLUT_DOWN : GLUT_UP, px, py);
    }
}

// A ring, unless the hand rests this cycle, and perhaps one other thing a second later. A ring
// that would shut an enemy in is put off a little; the old ring may lapse meanwhile.
void ScriptedPlayer::startCycle(double time) {
    const bool rest = cycle % restEvery == restEvery - 1;
    if (!rest && enemyNearRing()) {
        nextCycle = time + retryAfter;
        return;
    }
    if (!rest) {
        planRing(time);
    }
    nextOther = time + otherAfter;
    ++cycle;
    nextCycle = time + ringPeriod;
}

// A second press stops the drag and leaves the ring uncommitted; the release that follows
// finds nothing to commit. The ring is tried again soon.
void ScriptedPlayer::dropRing(double time) {
    const Event at = events.front();
    events.clear();
    events.push_back({time, Action::Press, at.x, at.y});
    events.push_back({time + 0.1, Action::Release, at.x, at.y});
    stroke = Stroke::Other;
    nextCycle = time + retryAfter;
    ++counts.ringsDropped;
}

// Whether an enemy is inside, or on, the line a ring takes.
bool ScriptedPlayer::enemyNearRing() const {
    for (const auto& ball : world.ballField.balls) {
        const double d = std::hypot(ball->getX() - static_cast<double>(playerX),
                                    ball->getY() - static_cast<double>(playerY));
        if (ball->getKind() == Enemy && d <= ringRadiusHigh + enemyRadius + 0.2) {
            return true;
        }
    }
    return false;
}

// A hexagon around the player's ball, a little more than once round, committed on release.
void ScriptedPlayer::planRing(double start) {
    stroke = Stroke::Ring;
    ++counts.rings;
    const double radius = uniform(ringRadiusLow, ringRadiusHigh);
    const double from = uniform(0, 2 * pi);
    const double side = (uniform(0, 1) < 0.5 ? 1 : -1) * pi / 3;
    auto corner = [&](double k) {
        return std::pair<float, float>(
            static_cast<float>(playerX + radius * std::cos(from + side * k)),
            static_cast<float>(playerY + radius * std::sin(from + side * k)));
    };
    const auto [x0, y0] = corner(0);
    events.push_back({start, Action::Press, x0, y0});
    for (int k = 1; k <= 6; ++k) {
        const auto [x, y] = corner(k);
        moveTo(x, y);
    }
    const auto [x, y] = corner(6.15);
    moveTo(x, y);
    const Event& last = events.back();
    events.push_back({last.time + eventSpacing, Action::Release, last.x, last.y});
}

void ScriptedPlayer::planOther(double start) {
    const double pick = uniform(0, 1);
    stroke = Stroke::Other;
    if (pick < 0.15) {
        planScribble(start);
        ++counts.scribbles;
    } else if (pick < 0.3) {
        planClick(start);
        ++counts.clicks;
    } else if (pick < 0.45) {
        planDroppedLine(start);
        ++counts.droppedLines;
    }
}

// A wandering line that ends in the bottom strip, which commits it there.
void ScriptedPlayer::planScribble(double start) {
    const float x0 = static_cast<float>(uniform(-40, 40));
    const float y0 = static_cast<float>(uniform(12, 30));
    events.push_back({start, Action::Press, x0, y0});
    moveTo(static_cast<float>(uniform(-45, 45)), static_cast<float>(uniform(10, 25)));
    moveTo(static_cast<float>(uniform(-45, 45)), 5);
    const Event& last = events.back();
    events.push_back({last.time + eventSpacing, Action::Release, last.x, last.y});
}

// Press and release on one spot: a rope with no segment, which commits nothing.
void ScriptedPlayer::planClick(double start) {
    const float x = static_cast<float>(uniform(-40, 40));
    const float y = static_cast<float>(uniform(15, 70));
    events.push_back({start, Action::Press, x, y});
    events.push_back({start + 0.1, Action::Release, x, y});
}

// A short line, then a second press before any release: the drag stops and the rope stays
// uncommitted until the next press replaces it.
void ScriptedPlayer::planDroppedLine(double start) {
    const float x0 = static_cast<float>(uniform(-40, 40));
    const float y0 = static_cast<float>(uniform(15, 60));
    events.push_back({start, Action::Press, x0, y0});
    moveTo(x0 + static_cast<float>(uniform(-10, 10)), y0 + static_cast<float>(uniform(3, 10)));
    const Event& last = events.back();
    events.push_back({last.time + eventSpacing, Action::Press, last.x, last.y});
    events.push_back({last.time + 0.2, Action::Release, last.x, last.y});
}

void ScriptedPlayer::moveTo(float x, float y) {
    const Event from = events.back();
    const double distance = std::hypot(x - from.x, y - from.y);
    const int steps = std::max(1, static_cast<int>(distance / (handSpeed * eventSpacing)));
    for (int i = 1; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        events.push_back({from.time + eventSpacing * i, Action::Move,
                          static_cast<float>(from.x + (x - from.x) * f),
                          static_cast<float>(from.y + (y - from.y) * f)});
    }
}
