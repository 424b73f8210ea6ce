#pragma once

// Receives GLUT's mouse events: maps window pixels to world points, moves the game from the
// title to the instructions and into play, and feeds rope drawing.
class Mouse {
  public:
    float worldX = 0; // the pointer in world units, as of the last pointer movement
    float worldY = 0;
    // The window pixel of the last pointer movement, clamped to the window; a recorded game
    // starts from it, since the first rope begins where the pointer last moved.
    bool pointerMoved = false;
    int lastPixelX = 0;
    int lastPixelY = 0;

    // Creates the Mouse on first call.
    static Mouse* instance();

    // A button went down or up; GLUT's button, state and window pixel. Only the left, middle
    // and right buttons count; the wheel and side buttons are ignored.
    void onButton(int button, int state, int x, int y);
    // The pointer moved, with a button held or not: both map the point and feed rope drawing.
    void onMotion(int x, int y);
    void onPassiveMotion(int x, int y);

    // Stores the world point under window pixel (px, py), clamped to the window.
    void mapToWorld(double px, double py);
};
