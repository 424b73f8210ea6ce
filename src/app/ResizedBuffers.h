#pragma once
#include <cstdint>

// Whether a frame after a resize of the window starts from a cleared stage. Every resize clears
// the colour and depth buffers, and that clear must reach the drawing buffers of the new size.
// GLUT may tell a size before the X server has given it to the window (a window manager's
// synthetic ConfigureNotify, as Openbox sends on leaving fullscreen, can come ahead of the real
// resize), and Mesa's software drivers take the window's size afresh only at the first frame
// after the server has it. Buffers made then hold nothing, and play frames never clear: their
// depth buffer would stay at 0, where nothing on the field passes the depth test, and the field
// would stay black behind the score for good.
//
// So after a resize, frames start from a cleared stage until the buffers surely have the new
// size: through the first frame that starts with the X server giving the window that size, and
// the one after it (the drivers take it within the first, or at the next, once the first has
// been swapped). A still screen is drawn again until then. Where the server never gives the
// size told, the frames stop clearing `givesUpAfterMs` after the resize.
class ResizedBuffers {
  public:
    static constexpr uint32_t givesUpAfterMs = 5000;

    // The window was resized (GLUT's reshape) at nowMs.
    void resized(uint32_t nowMs);

    // True while frames still owe the resize's clear.
    bool owed() const { return state != Settled; }

    // A frame starts at nowMs; `serverHasSize` tells whether the X server gives the window the
    // size of the last resize now (asked only while a clear is owed). Returns whether the frame
    // starts from a cleared stage.
    bool frameStarts(bool serverHasSize, uint32_t nowMs);

  private:
    enum State { Settled, Awaited, LastFrame };
    State state = Settled;
    uint32_t resizedMs = 0;
};
