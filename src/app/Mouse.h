#pragma once
#include "play/Input.h"

// Receives GLUT's mouse events: records each one for the game's replay, then applies it to the
// world through the rules' one way in (play/Input.h), and follows up the start of play with
// what lies outside the world (a cleared stage for the first play frame, the recording, the
// keeper's clock).
class Mouse {
  public:
    // Whether the pointer has moved since the game started. A recorded game starts from the
    // pixel it last moved to, since the first rope begins there: the pixel of the world's
    // pointer (worldToStage, exact for every stage pixel). The world's pointer starts at a point
    // a pixel maps to as well, so whether it moved at all is told here.
    bool pointerMoved = false;

    // Creates the Mouse on first call.
    static Mouse* instance();

    // A button went down or up; GLUT's button, state and stage pixel. Only the left, middle
    // and right buttons count; the wheel and side buttons are ignored.
    void onButton(int button, int state, int x, int y);
    // The pointer moved, with a button held or not: both map the point and feed the rope drag.
    void onMotion(int x, int y);
    void onPassiveMotion(int x, int y);

    // The same events as GLUT gives them, in window pixels. Input can be queued before the first
    // frame, so start-up is finished first; while a recorded game is shown the player's mouse
    // changes nothing; each window pixel goes through the scaling that shows the stage
    // (windowToStage), and a press that changes the screen is told to the frame loop.
    void windowButton(int button, int state, int x, int y);
    void windowMotion(int x, int y);
};
