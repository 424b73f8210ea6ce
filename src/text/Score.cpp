#include "text/Score.h"

#include "text/Font.h"

#include <GL/gl.h>

namespace {
// Puts the pen at world point (x, y), one font pixel per `scale` world units, in white. The
// caller prints and then pops the matrix pushed here.
void placeText(float x, float y, float scale) {
    glPushMatrix();
    glTranslatef(x, y, 0);
    glColor4f(1, 1, 1, 1);
    glScalef(scale, scale, scale);
}
} // namespace

Score* Score::instance() {
    static Score* score = new Score();
    return score;
}

void Score::init() {
    Font::instance()->init("./fonts/Cookies.ttf", 36);
}

// At 0.085 a 48-pixel em is about 4 units high, which fits the 7.5-unit bottom strip.
void Score::drawHud() {
    placeText(19, 2.5f, 0.085f);
    printText(Font::instance(), "Score: %i", points);
    glPopMatrix();
}

void Score::drawFinalScore() {
    placeText(-28, 15, 0.15f);
    printText(Font::instance(), "Your Score: %i", points);
    glPopMatrix();
}
