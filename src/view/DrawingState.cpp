#include "view/DrawingState.h"

#include <GL/gl.h>

void setDrawingState() {
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    // Everything lies in the plane z = 0, so with LEQUAL later drawing lands on top of earlier
    // drawing even though play frames never clear the depth buffer.
    glEnable(GL_DEPTH_TEST);
    glClearColor(1, 1, 1, 1);
}
