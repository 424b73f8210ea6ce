/*
 * Opens the hidden window through freeglut and, since glutMainLoop never runs here, handles its
 * events in short bounded turns.
 */
#include "BenchWindow.h"

#include "view/Camera.h"

#include <GL/freeglut.h>

void openBenchWindow(int& argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(Camera::lockedWidth, Camera::lockedHeight);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutCreateWindow("zorvane bench");
    glutHideWindow();
    // freeglut aborts when it must redraw a window without a display callback, so an empty one is
    // set before events are pumped.
    glutDisplayFunc([] {});
    pumpWindowEvents();
    Camera::instance()->reshape(Camera::lockedWidth, Camera::lockedHeight);
}

void pumpWindowEvents(int turns) {
    for (int i = 0; i < turns; ++i) {
        glutMainLoopEvent();
    }
}
