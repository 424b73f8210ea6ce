#pragma once

// Adds up the length of every committed rope. Each full 150 units owes one more enemy.

// The rope length, in world units, that brings one more enemy.
constexpr float inkPerEnemy = 150;

class InkMeter {
  public:
    float ink = 0;       // 0 <= ink < 150 between calls; carries over for the whole game
    double totalInk = 0; // every committed rope's length added up, never wrapped: the ink used

    // Hands every field above to visit, in order.
    template <typename Self, typename Visit> static void eachField(Self& m, Visit&& visit) {
        visit(m.ink);
        visit(m.totalInk);
    }

    // Adds a committed rope's length and returns how many full 150s it passed: the enemies
    // owed.
    int add(float length);

    // The committed ink plus a rope in progress, wrapped below 150, as the bar shows it; the
    // ink itself does not change.
    float pendingInk(float pending) const;
};
