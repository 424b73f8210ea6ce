#pragma once
#include "play/GameState.h"

// How often the game draws. Play frames come at most once per refresh of the screen: each frame
// is due one refresh period after the one before, on a fixed schedule, and the loop sleeps until
// then. A frame that comes late (a busy machine, a stall) starts the schedule again from its own
// time, so late frames are never made up by a burst of quick ones. The world's step is still
// measured from the clock, so the rules and the recorded steps do not depend on the rate.
//
// The still screens (title, instructions, game over) draw a frame only when something on them
// changes, or the window is exposed or resized; between those no frame is due at all.

// The rate frames are paced at when the screen's is not known.
constexpr double defaultRefreshHz = 60.0;

// A refresh rate as the screen reports it, or the default when it reports none or one no
// monitor has (below 20 Hz or above 500 Hz).
double usableRefreshHz(double reportedHz);

class FramePacer {
  public:
    explicit FramePacer(double refreshHz = defaultRefreshHz);

    double periodMs() const { return period; }

    // A frame that started at startedMs was drawn by drawnMs (any steady clock in
    // milliseconds). Returns how many whole milliseconds from drawnMs the next frame is due:
    // one period after this frame's due time, or at once when drawing took longer than that.
    // A frame that started a period or more after its due time (or the first of a schedule)
    // starts the schedule again from its own start.
    unsigned frameDrawn(double startedMs, double drawnMs);

    // No frame is due (a still screen, an unseen window): the next frame starts a new schedule.
    void rest() { scheduled = false; }

  private:
    double period;
    double dueMs = 0; // when the frame that is starting was due
    bool scheduled = false;
};

// Whether the frame after one that began on screen `drawn` and left the game on screen `now`
// is due on the pacer's schedule: in play the picture moves; a screen that changed during the
// frame (play ended) needs one more frame to show its picture; a still screen needs none.
bool screenMoves(GameState drawn, GameState now);
