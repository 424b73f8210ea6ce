#pragma once

// GLUT callbacks. Each one only forwards to the part of the game that handles the event.
void reshapeCallback(int width, int height);
void positionCallback(int x, int y);
void displayCallback();
void windowStatusCallback(int state);
void closeCallback();
void motionCallback(int x, int y);
void passiveMotionCallback(int x, int y);
void mouseCallback(int button, int state, int x, int y);
void keyCallback(unsigned char key, int x, int y);
void specialKeyCallback(int key, int x, int y);
void keyUpCallback(unsigned char key, int x, int y);
void specialKeyUpCallback(int key, int x, int y);
