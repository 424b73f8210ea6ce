#pragma once
#include "text/Score.h"

#include <chrono>

// Keeps each finished game in the score table (scores/ScoreTable.h) and remembers how it stood
// against the games kept before it, for the game-over screen.
class ScoreKeeper {
  public:
    bool recorded = false; // this run's game is done with: kept, or tried and failed
    Standing standing;     // what the game-over screen says under the final score

    // Creates the keeper on first call.
    static ScoreKeeper* instance();

    // Notes the moment play began.
    void playStarted();

    // Keeps the finished game (score, time of the end, seconds of play, ink used) in the table
    // once; later calls do nothing. Meant for the game-over frame, so the writing never falls
    // in a play frame. A failure says one line on standard error and the game goes on.
    void gameEnded();

  private:
    ScoreKeeper() = default;
    std::chrono::steady_clock::time_point playStart = std::chrono::steady_clock::now();
};

// `zorvane --scores`: prints the ten best games kept to standard output. Returns the exit
// status: 0, or 1 when the table could not be read (with one line on standard error).
int printBestScores();
