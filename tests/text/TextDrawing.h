#pragma once
#include "text/Font.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Helpers for the text tests: a font loaded from the game folder, a projection where one eye
// unit is one window pixel, and whole-window images read back from the back buffer.

// The game's font (fonts/Cookies.ttf at 36 points), loaded once into the test window.
Font* gameFont();

// Projection: eye x 0..1024 and y 0..768 map onto the window's pixels; modelview identity.
void usePixelProjection();

// The back buffer, row 0 at the bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    uint8_t red(int x, int y) const { return rgba[4 * (static_cast<size_t>(y) * width + x)]; }
    bool operator==(const Image& o) const { return rgba == o.rgba; }
};

// The inked area of an image (pixels whose red is above 0); empty() when nothing is drawn.
struct InkBox {
    int left = 0, bottom = 0, right = -1, top = -1; // inclusive
    bool empty() const { return right < left; }
};

// Clears the window to black, runs draw with the modelview matrix as it stands, and reads the
// result back. draw should leave the modelview matrix as it found it.
Image drawnImage(const std::function<void()>& draw);

InkBox inkBox(const Image& image);

// Runs of window rows that hold ink, bottom first, each as {lowest row, highest row}.
std::vector<std::pair<int, int>> inkedRowBands(const Image& image);

// Draws bytes with the font's display lists straight away, in the state printText sets, with
// no formatting and no line splitting: the reference that printText's output is compared with.
void drawBytesDirectly(const Font* font, const std::string& bytes);
