#pragma once
#include "play/Input.h"

// The game draws a stage of stageWidth x stageHeight pixels (1024 x 768). A window of another
// size shows the stage scaled to fit with its 4:3 aspect kept, centred, with black bands on the
// two sides it does not fill. Both ways of that mapping live here: the stage into the window
// (fitStage) and a window pixel back to the stage (windowToStage).

// A rectangle in pixels of a window or the screen: (x, y) is its top-left pixel, y grows
// downward as in X.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// Where the stage lies in a window of width x height pixels: the largest 4:3 rectangle of
// whole pixels that fits, centred. A 1024 x 768 window is the stage exactly.
PixelRect fitStage(int width, int height);

// The stage pixel under window pixel (px, py) when the stage lies at `stage` in the window: the
// inverse of the scaling that shows it. A pixel in a band, or outside the window, clamps to the
// stage's edge (clampToStage). Where the stage fills a 1024 x 768 window the pixel is its own
// stage pixel.
StagePixel windowToStage(const PixelRect& stage, int px, int py);
