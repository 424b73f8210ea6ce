#pragma once
#include "play/World.h"

// The fixed perspective camera. It looks straight at the plane z = 0 from (0, 37.5, 37.5), so
// the world rectangle x -50..50, y 0..75 exactly fills the 1024 x 768 window, and it locks the
// window at that size.
class Camera {
  public:
    // The accepted viewport size. Before the first accepted reshape it already holds the locked
    // size, so a mouse event that comes first still maps sensibly.
    int width = lockedWidth;
    int height = lockedHeight;
    double fov = 90; // vertical field of view, degrees
    // The view translation: the negated eye position. The eye is over the arena's centre, as
    // far from the plane as half the arena's height, which at 90 degrees shows the arena's
    // height exactly.
    double offsetX = -(arenaLeft + arenaRight) * 0.5;
    double offsetY = -(arenaBottom + arenaTop) * 0.5;
    double offsetZ = -(arenaTop - arenaBottom) * 0.5;

    static constexpr int lockedWidth = windowWidth;
    static constexpr int lockedHeight = windowHeight;
    // The projection's width over height: the window's.
    static constexpr double aspect = static_cast<double>(windowWidth) / windowHeight;

    // Creates the Camera on first call.
    static Camera* instance();

    // Clears the window; a size other than the locked one is only asked back to it, the locked
    // size sets the viewport, projection and view.
    void reshape(int w, int h);

    // Resets the current (modelview) matrix to the view.
    void applyView();

    // Half the visible height of the plane z = 0 (37.5). The pointer's world point is mapped with
    // it, so it comes from our own tangent: the same bits on every build.
    double halfHeight() const;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    double getOffsetX() const { return offsetX; }
    double getOffsetY() const { return offsetY; }
};
