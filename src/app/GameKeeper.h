#pragma once
#include "history/HistoryRows.h"
#include "history/Standing.h"

#include <chrono>
#include <string>

struct World;

// Keeps each finished game, its score and its recording, in the game history
// (history/HistoryRows.h) and remembers how it stood against the games kept before it, for the
// game-over screen.
//
// A game-over frame never waits for the history: each try takes the lock only if it is free at
// once. While another program holds the history the game stays pending and is tried again,
// the frame loop giving it a turn every `retryEvery` (FrameLoop), for `keepTrying`; one that could
// not be kept by then says so in one line on standard error.
class GameKeeper {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration retryEvery = std::chrono::milliseconds(100);
    static constexpr Clock::duration keepTrying = std::chrono::seconds(10);

    bool done = false;    // this run's game is done with: kept, or tried and given up
    bool pending = false; // the game is finished but waits for the history to come free
    Standing standing;    // what the game-over screen says under the final score

    // Creates the keeper on first call.
    static GameKeeper* instance();

    // Notes the moment play began.
    void playStarted();

    // Called on every game-over frame: the first call takes the finished game from `world`
    // (score, time of the end, seconds of play, ink used) and tries to keep it; later calls try
    // again while it is pending and do nothing once it is done with. A failure says one line on
    // standard error and the game goes on.
    void gameEnded(const World& world, Clock::time_point now = Clock::now());

    // The window is closing: a game still waiting for the history waits for it now, for what
    // is left of `keepTrying`, and is kept or one line says it was not. Nothing else to do when
    // no game waits.
    void windowClosing(const World& world, Clock::time_point now = Clock::now());

  private:
    GameKeeper() = default;
    // The retry policy: one try, waiting up to `lockWaitMs` on the history's lock; while the
    // history stays busy within `keepTrying` the next try is set `retryEvery` later, else the
    // game is done with and the outcome said.
    void keepOrRetry(Clock::time_point now, int lockWaitMs);

    Clock::time_point playStart = Clock::now();
    FinishedGame game;
    bool replayOutOfMemory = false; // the recording's re-run ran out of memory: kept without it
    Clock::time_point firstTry;
    Clock::time_point nextTry;
};
