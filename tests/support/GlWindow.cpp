#include "support/GlWindow.h"

#include "view/Camera.h"

#include <GL/freeglut.h>

namespace {
int window = 0;
}

void ensureGlWindow() {
    if (window == 0) {
        int argc = 1;
        char name[] = "zorvane-tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(Camera::lockedWidth, Camera::lockedHeight);
        glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
        window = glutCreateWindow("zorvane tests");
        glutHideWindow();
        glutDisplayFunc([] {});
        pumpGlutEvents();
        Camera::instance()->reshape(Camera::lockedWidth, Camera::lockedHeight);
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
    }
    glMatrixMode(GL_MODELVIEW);
}

void pumpGlutEvents(int turns) {
    for (int i = 0; i < turns; ++i) {
        glutMainLoopEvent();
    }
}

Pixel readPixel(int x, int y) {
    uint8_t rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void clearTo(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
