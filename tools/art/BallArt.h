// The three balls, drawn as vectors at any size: the sprite files use them, and so do
// the title and instructions pictures, so the balls look the same everywhere.
#pragma once

#include "Canvas.h"

// Each draws a ball of radius r centred on (cx, cy). Nothing is painted outside the circle.
void drawPlayerBall(Canvas& canvas, float cx, float cy, float r); // calm teal, smiling face
void drawEnemyBall(Canvas& canvas, float cx, float cy, float r);  // red, spiky, angry face
void drawBonusBall(Canvas& canvas, float cx, float cy, float r);  // gold with a white star
// The player's ball just after an enemy reached it: crossed-out eyes, open mouth.
void drawDazedPlayerBall(Canvas& canvas, float cx, float cy, float r);

// A square sprite of `size` pixels holding one ball that touches its edges, transparent
// outside the ball's circle.
Canvas makeBallSprite(void (*drawBall)(Canvas&, float, float, float), int size);
