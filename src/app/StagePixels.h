#pragma once
#include "view/Stage.h"

// A pixel of the 1024 x 768 stage, the frame the game and its recordings work in.
struct StagePixel {
    int x;
    int y;
};

// The stage pixel under window pixel (px, py) when the stage lies at `stage` in the window:
// the inverse of the scaling that shows it. A pixel in a band, or outside the window, clamps to
// the stage's edge (0..1024, 0..768, edges included, as the mouse mapping clamps). Where the
// stage fills a 1024 x 768 window the pixel is its own stage pixel.
StagePixel windowToStage(const PixelRect& stage, int px, int py);
