#pragma once

// The game draws a stage of windowWidth x windowHeight pixels (1024 x 768). A window of another
// size shows the stage scaled to fit with its 4:3 aspect kept, centred, with black bands on the
// two sides it does not fill.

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
