#include "view/Camera.h"

#include "play/MathUtil.h"
#include "play/Trig.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <cmath>

Camera* Camera::instance() {
    static Camera* camera = new Camera();
    return camera;
}

void Camera::reshape(int w, int h) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (w != lockedWidth || h != lockedHeight) {
        // GLUT delivers another reshape once the window has the locked size again.
        glutReshapeWindow(lockedWidth, lockedHeight);
        return;
    }
    width = lockedWidth;
    height = lockedHeight;
    glViewport(0, 0, lockedWidth, lockedHeight);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, aspect, 0.001, 200);

    // The rest of the game relies on the modelview matrix being current outside reshape.
    glMatrixMode(GL_MODELVIEW);
    applyView();
}

void Camera::applyView() {
    glLoadIdentity();
    glTranslatef(static_cast<float>(offsetX), static_cast<float>(offsetY),
                 static_cast<float>(offsetZ));
}

double Camera::halfHeight() const {
    return std::fabs(offsetZ) * tangent(degToRad(static_cast<float>(fov * 0.5)));
}
