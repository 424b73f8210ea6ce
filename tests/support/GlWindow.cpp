/*
 * Opens a GLUT window once and keeps its first GL state at the bottom of the attribute stacks,
 * where a reset finds it again. The other calls that draw, read pixels or pump events need
 * ensureGlWindow to have run, since it starts GLUT and makes the context. Clearing and reading
 * both work on the back buffer, so no swap is needed.
 */
#include "support/GlWindow.h"

#include "view/Camera.h"

#include <GL/freeglut.h>
#include <utility>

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
        // By default freeglut ends the whole program when a window is closed.
        glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
        window = glutCreateWindow("zorvane tests");
        glutHideWindow();
        // freeglut stops with an error when it must show a window that has no display callback.
        glutDisplayFunc([] {});
        pumpGlutEvents();
        Camera::instance()->reshape(Camera::lockedWidth, Camera::lockedHeight);
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
        // The state as opened, kept at the bottom of the attribute stacks for resetGlWindow.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    }
    glMatrixMode(GL_MODELVIEW);
}

bool glWindowIsOpen() {
    return window != 0;
}

void resetGlWindow() {
    if (window == 0) {
        return;
    }
    while (glGetError() != GL_NO_ERROR) { // a fresh context has no error pending
    }
    GLint depth = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    // The last entry popped is the state as opened, whatever tests pushed on top of it.
    for (; depth > 0; --depth) {
        glPopAttrib();
    }
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
    for (; depth > 0; --depth) {
        glPopClientAttrib();
    }
    // The pops used up the saved state, so it is pushed again for the next reset.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);

    // Modelview comes last so that it is the current matrix when the loop ends.
    for (const auto& [mode, stackDepth] : {std::pair{GL_TEXTURE, GL_TEXTURE_STACK_DEPTH},
                                           std::pair{GL_PROJECTION, GL_PROJECTION_STACK_DEPTH},
                                           std::pair{GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH}}) {
        glMatrixMode(mode);
        glGetIntegerv(stackDepth, &depth);
        // A matrix stack counts its current matrix, so an untouched one has depth 1, where an
        // attribute stack has 0. One more pop would raise a GL error.
        for (; depth > 1; --depth) {
            glPopMatrix();
        }
        glLoadIdentity();
    }
    Camera::instance()->reshape(Camera::lockedWidth, Camera::lockedHeight);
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
    // Depth is cleared too, or earlier drawing could hide what is drawn next.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
