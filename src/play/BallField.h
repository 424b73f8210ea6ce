#pragma once
#include "play/Ball.h"

#include <memory>
#include <vector>

// The player's ball picture; the window's icon is made from it too.
constexpr const char* playerPicture = "./images/player.tga";

// Every ball in play and the rules that concern balls: movement, rope and wall bounces, the
// player's contact with enemies and bonuses, bonus expiry and the timer that brings bonuses.
class BallField {
  public:
    // Enemies and bonuses in the order they were added; never the player's ball.
    std::vector<std::unique_ptr<Ball>> balls;
    Ball player;          // sits still in the middle of the field
    float bonusTimer = 0; // seconds to the next bonus; first set by init

    // Runs during static initialisation: no OpenGL. Marks the ball sprites as not built.
    BallField();

    // Builds the ball sprites, places the player's ball, sets the first bonus timer and spawns
    // the two starting enemies. Called once at start-up, after the arena bounds are set.
    void init();

    // One play frame of dt seconds: moves each ball, lets the ropes and walls turn it, tests it
    // against the player's ball, then runs the bonus timer. An enemy reaching the player ends
    // the game and this update at once. Called by the frame before the rope list's update.
    void update(float dt);

    // Draws the player's ball, then every ball in list order. Called by the play frame after
    // the ropes and before the score.
    void draw() const;

    // Appends a heap ball and owns it. Called by init, by update for bonuses, and by rope
    // drawing for the enemies the ink meter owes.
    void add(std::unique_ptr<Ball> ball);
    // Destroys the first entry that is this very ball; the rest keep their order. A ball not
    // in the list changes nothing. Called by update for collected and expired bonuses.
    void remove(const Ball* ball);
};

// The one ball field, for the whole run; nothing resets it.
extern BallField ballField;
