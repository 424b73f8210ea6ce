#pragma once

// The fixed measures of the world and of the stage that shows it. World units throughout; the
// stage is in pixels. Each use keeps its own float or double type by converting at the use.

// The arena's walls: x from -50 to 50, y from 0 to 75.
constexpr double arenaTop = 75;
constexpr double arenaRight = 50;
constexpr double arenaBottom = 0;
constexpr double arenaLeft = -50;

// Height of the bottom strip above the arena's bottom; with the bottom at 0, also the world y of
// its top edge, where balls bounce and a rope that goes below is committed.
constexpr double stripHeight = 7.5;

// Centre of the player's ball: the middle of the playing area above the bottom strip.
constexpr float playerX = 0;
constexpr float playerY = 41.25f;

// Units of thickness a committed rope loses per second.
constexpr double ropeThinningPerSecond = 0.3333333333333333;

// The stage's size in pixels: the picture the game draws, which the arena fills exactly, and
// the size the window opens at where the screen has room. A window of another size shows the
// stage scaled (view/Stage.h).
constexpr int stageWidth = 1024;
constexpr int stageHeight = 768;

// Stage pixels per world unit, the same across and down: 1024 over the arena's 100 units.
constexpr double stagePixelsPerUnit = stageWidth / (arenaRight - arenaLeft);
static_assert(stagePixelsPerUnit == stageHeight / (arenaTop - arenaBottom),
              "the stage shows the arena with its shape kept");
