/*
 * Works out how long to wait before each frame, against due times that advance by whole periods.
 */
#include "app/FramePacer.h"

#include <cmath>

double usableRefreshHz(double reportedHz) {
    return reportedHz >= 20.0 && reportedHz <= 500.0 ? reportedHz : defaultRefreshHz;
}

FramePacer::FramePacer(double refreshHz) : period(1000.0 / usableRefreshHz(refreshHz)) {}

unsigned FramePacer::frameDrawn(double startedMs, double drawnMs) {
    if (!scheduled || startedMs >= dueMs + period) {
        dueMs = startedMs;
    }
    scheduled = true;
    dueMs += period;
    // At 50 Hz, a first frame started at 100 and drawn at 107 is followed by one due at 120, a
    // wait of 13.
    const double wait = std::ceil(dueMs - drawnMs);
    return wait > 0 ? static_cast<unsigned>(wait) : 0u;
}

bool screenMoves(GameState drawn, GameState now) {
    return drawn != now || now == Playing;
}
