#pragma once

// Receives GLUT's mouse events: records each one for the game's replay, then applies it to the
// world through the rules' one way in (play/Input.h), and follows up the start of play with
// what lies outside the world (the cleared window, the recording, the keeper's clock).
class Mouse {
  public:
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
};
