#pragma once
#include <cstdint>
#include <vector>

// The tests' one hidden GLUT window: 1024 x 768, RGBA, double-buffered, with depth, like the
// game's. Opened on first call, with the game camera's projection and view applied; later calls
// only make sure the modelview matrix is current. Tests that draw call it first.
void ensureGlWindow();

// Puts the window's GL state back as it was when the window opened: every attribute and client
// attribute, the matrices, the camera's projection and view. Does nothing before the window
// opens.
void resetGlWindow();

// True once ensureGlWindow has opened the window, and with it GLUT.
bool glWindowIsOpen();

// Lets GLUT handle pending window events, as its main loop would between frames.
void pumpGlutEvents(int turns = 20);

struct Pixel {
    uint8_t r, g, b, a;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

// One pixel of the back buffer, in window coordinates with y growing upward from the bottom.
Pixel readPixel(int x, int y);

// Clears the back buffer to the colour given.
void clearTo(float r, float g, float b);

constexpr Pixel white{255, 255, 255, 255};
constexpr Pixel black{0, 0, 0, 255};
constexpr Pixel red{255, 0, 0, 255};
