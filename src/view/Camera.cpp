/*
 * Fits the picture into the window and sets the OpenGL view of the world. reshape works out the
 * stage rectangle, from which the viewport, scissor box and bands follow. When there are bands it
 * leaves the scissor test on, and beginFrame relies on that to keep its clear inside the stage.
 */
#include "view/Camera.h"

#include "files/FreshStart.h"
#include "play/MathUtil.h"
#include "play/Trig.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <cmath>

Camera* Camera::instance() {
    static Camera* camera = new Camera();
    static const FreshStart freshStart([] { *camera = Camera(); });
    return camera;
}

namespace {
// OpenGL counts window rows from the bottom; a PixelRect counts them from the top.
void setGlRect(void (*set)(GLint, GLint, GLsizei, GLsizei), const PixelRect& rect, int windowH) {
    set(rect.x, windowH - rect.y - rect.height, rect.width, rect.height);
}
} // namespace

void Camera::reshape(int w, int h) {
    windowPixelsWide = w;
    windowPixelsHigh = h;
    stage = fitStage(w, h);
    // A scissor box left from the previous size would confine this clear to the old stage.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    clearBands();
    setGlRect(glViewport, stage, h);
    if (!stageFillsWindow()) {
        // The picture screens and a capped frame clear the window: the stage only.
        setGlRect(glScissor, stage, h);
        glEnable(GL_SCISSOR_TEST);
    }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, aspect, 0.001, 200);

    // The rest of the game relies on the modelview matrix being current outside reshape.
    glMatrixMode(GL_MODELVIEW);
    applyView();
}

bool Camera::stageFillsWindow() const {
    return stage == PixelRect{0, 0, windowPixelsWide, windowPixelsHigh};
}

void Camera::beginFrame(bool clearStage) {
    clearBands();
    // A pending clear is done even when the caller asks for none, and then only once.
    if (clearStage || clearPending) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    clearPending = false;
}

void Camera::clearBands() const {
    if (stageFillsWindow()) {
        return;
    }
    const int w = windowPixelsWide;
    const int h = windowPixelsHigh;
    // An 800 x 600 stage at x = 100 in a 1000 x 600 window gives side bands 100 wide at x = 0 and
    // x = 900; the other two have height 0 and are skipped.
    const PixelRect bands[] = {
        {0, 0, w, stage.y},                                                        // above
        {0, stage.y + stage.height, w, h - stage.y - stage.height},                // below
        {0, stage.y, stage.x, stage.height},                                       // left
        {stage.x + stage.width, stage.y, w - stage.x - stage.width, stage.height}, // right
    };
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    for (const PixelRect& band : bands) {
        if (band.width > 0 && band.height > 0) {
            setGlRect(glScissor, band, h);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    // The box must end on the stage, not the last band, or the caller's next scissored clear would
    // miss the stage.
    setGlRect(glScissor, stage, h);
    if (!scissored) {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Overwrites the current matrix, so GL_MODELVIEW must be selected first.
void Camera::applyView() {
    glLoadIdentity();
    glTranslatef(static_cast<float>(offsetX), static_cast<float>(offsetY),
                 static_cast<float>(offsetZ));
}

// Distance to the plane z = 0 times the tangent of half the field of view: 50 units away at 90
// degrees gives about 50.
double Camera::halfHeight() const {
    return std::fabs(offsetZ) * tangent(degToRad(static_cast<float>(fov * 0.5)));
}
