#pragma once
#include "play/Input.h"
#include "play/WorldState.h"

#include <deque>
#include <random>

// A player for the soak, driving the rope drag as the mouse would, between frames. It keeps a
// hexagonal ring of rope around its own ball, laying the next before the last has vanished.
// It watches the enemies as a player would: it lays no ring that would shut one in with its
// ball, and drops a ring half laid (a second press) when one comes too near. Now and then it
// rests and lets the ring lapse. Between rings it sometimes scribbles into the bottom strip,
// clicks without moving, or starts a short line and drops it. It takes its random numbers from its
// own generator, so the game's random sequence is the game's alone.
class ScriptedPlayer {
  public:
    // What the hand has done so far.
    struct Tally {
        long rings = 0;
        long ringsDropped = 0;
        long scribbles = 0;
        long clicks = 0;
        long droppedLines = 0;
    };

    // The hand plays `world`: its events go as stage pixels to the rules' one way in
    // (play/Input.h); throughMouse sends them to the game's Mouse instead, which records each
    // one for the game's replay before it applies it to the game's live world, which `world`
    // must then be.
    ScriptedPlayer(World& world, unsigned seed, bool throughMouse = false)
        : world(world), random(seed), viaMouse(throughMouse) {}

    // Sends the mouse events due by this time (seconds of play): beginRope, dragRope, endRope.
    // Called by the soak once before each frame.
    void act(double time);

    const Tally& tally() const { return counts; }

  private:
    enum class Action { Press, Move, Release };
    struct Event {
        double time;
        Action action;
        float x, y;
    };
    enum class Stroke { None, Ring, Other };

    void startCycle(double time);
    void dropRing(double time);
    bool enemyNearRing() const;
    void planRing(double start);
    void planOther(double start);
    void planScribble(double start);
    void planClick(double start);
    void planDroppedLine(double start);
    void send(const Event& e) const;
    void input(InputKind kind, int px, int py) const;
    // Moves from the last planned event's point to (x, y) at the hand's speed.
    void moveTo(float x, float y);
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<>(lo, hi)(random);
    }

    Tally counts;
    World& world;
    std::mt19937 random;
    bool viaMouse;
    std::deque<Event> events; // the stroke in hand
    Stroke stroke = Stroke::None;
    long cycle = 0;
    double nextCycle = 0.5; // when the next ring is due
    double nextOther = -1;  // when the other thing of this cycle is due; -1 for none
};
