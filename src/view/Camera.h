#pragma once
#include "play/World.h"
#include "view/Stage.h"

// The fixed perspective camera. It looks straight at the plane z = 0 from (0, 37.5, 37.5), so
// the world rectangle x -50..50, y 0..75 exactly fills the 1024 x 768 stage. The stage fills a
// 1024 x 768 window; a window of another size shows it scaled and centred, with black bands.
class Camera {
  public:
    // The stage's size in pixels, which the mouse mapping works in: always 1024 x 768.
    int width = lockedWidth;
    int height = lockedHeight;
    // The window's size as of the last reshape, and where the stage lies in it. Before the
    // first reshape both are the stage itself.
    int windowPixelsWide = lockedWidth;
    int windowPixelsHigh = lockedHeight;
    PixelRect stage = {0, 0, lockedWidth, lockedHeight};
    double fov = 90; // vertical field of view, degrees
    // The view translation: the negated eye position. The eye is over the arena's centre, as
    // far from the plane as half the arena's height, which at 90 degrees shows the arena's
    // height exactly.
    double offsetX = -(arenaLeft + arenaRight) * 0.5;
    double offsetY = -(arenaBottom + arenaTop) * 0.5;
    double offsetZ = -(arenaTop - arenaBottom) * 0.5;

    static constexpr int lockedWidth = stageWidth;
    static constexpr int lockedHeight = stageHeight;
    // The projection's width over height: the window's.
    static constexpr double aspect = static_cast<double>(stageWidth) / stageHeight;

    // Creates the Camera on first call.
    static Camera* instance();

    // The window is now w x h pixels: clears it, fits the stage into it (the viewport, and a
    // scissor that keeps the game's own clears off the bands), and sets the projection and view.
    void reshape(int w, int h);

    // Paints the bands round the stage black; nothing when the stage fills the window. Each
    // frame calls it, since a double-buffered window keeps no bands of its own.
    void clearBands() const;

    // The start of every frame's drawing: the bands, and the stage cleared too when
    // `clearStage` is set or a clear was asked for since the last frame (clearOnNextFrame).
    void beginFrame(bool clearStage);
    // Asks the next frame to start from a cleared stage: play frames never clear, so the first
    // one after play starts begins from a clean stage.
    void clearOnNextFrame() { clearPending = true; }
    bool clearPending = false;

    // True when the stage fills the whole window (a 1024 x 768 window).
    bool stageFillsWindow() const;

    // Resets the current (modelview) matrix to the view.
    void applyView();

    // Half the visible height of the plane z = 0: exactly 37.5 with our own tangent, the arena's
    // half height with which the rules map the pointer (play/Input.cpp).
    double halfHeight() const;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    double getOffsetX() const { return offsetX; }
    double getOffsetY() const { return offsetY; }
};
