// The ink meter's bar, apart from its rules in InkMeter.cpp.
#include "play/InkMeter.h"

#include <GL/gl.h>

namespace {
// The bar's width per unit of ink, in the well's scale: the float nearest 1 / 150.
constexpr float barPerInk = 1 / inkPerEnemy;

void unitQuad() {
    glBegin(GL_QUADS);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
}

// The bar for 0 <= v < 150: black frame, white frame, black well, and a red fill from the
// well's left edge covering v / 150 of it. Leaves the colour red and the matrix as found.
void drawBar(float v) {
    glPushMatrix();
    glTranslatef(-23, 3.7f, 0);

    glPushMatrix();
    glScalef(48.5f, 5.5f, 1);
    glColor4f(0, 0, 0, 1);
    unitQuad();
    glPopMatrix();

    glPushMatrix();
    glScalef(48, 5, 1);
    glColor4f(1, 1, 1, 1);
    unitQuad();
    glPopMatrix();

    glScalef(47, 4, 1);
    glColor4f(0, 0, 0, 1);
    unitQuad();

    const float right = static_cast<float>(static_cast<double>(v) * barPerInk - 0.5);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(right, -0.5f);
    glVertex2f(right, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();

    glPopMatrix();
}
} // namespace

void InkMeter::draw() const {
    drawBar(ink);
}

void InkMeter::drawPending(float pending) const {
    drawBar(pendingInk(pending));
}
