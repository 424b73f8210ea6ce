#include "text/Score.h"

#include "files/FreshStart.h"
#include "files/GameData.h"
#include "text/Font.h"

#include <GL/gl.h>

namespace {
// Puts the pen at world point (x, y), one font pixel per `scale` world units, in white. The
// caller prints and then pops the matrix pushed here.
void placeText(float x, float y, float scale, float r = 1, float g = 1, float b = 1) {
    glPushMatrix();
    glTranslatef(x, y, 0);
    glColor4f(r, g, b, 1);
    glScalef(scale, scale, scale);
}
} // namespace

Score* Score::instance() {
    static Score* score = new Score();
    static const FreshStart freshStart([] { *score = Score(); });
    return score;
}

void Score::init() {
    Font::instance()->init(DATA_FILE(FONTS_FOLDER, "Cookies.ttf"), 36);
}

// At 0.085 a 48-pixel em is about 4 units high, which fits the 7.5-unit bottom strip.
void Score::drawHud(int32_t points) {
    placeText(19, 2.5f, 0.085f);
    printText(Font::instance(), "Score: %i", points);
    glPopMatrix();
}

// The strip is free between the ink meter's frame (to world x 1.1) and the running score (from
// x 19): at 0.06 the word is about 12 units wide and 3 high, clear of both.
void Score::drawReplayMark() {
    placeText(4.5f, 2.5f, 0.06f, 0.84f, 0.8f, 1.0f);
    printText(Font::instance(), "Replay");
    glPopMatrix();
    glColor4f(1, 1, 1, 1);
}

void Score::drawFinalScore(int32_t points) {
    placeText(-28, 15, 0.15f);
    printText(Font::instance(), "Your Score: %i", points);
    glPopMatrix();
}

// Under the final score, from the same left edge, at a bit over half its size: the line sits
// inside the game-over picture's panel, below the score's lowest ink.
void Score::drawStanding(const Standing& standing) {
    if (standing.newBest) {
        placeText(-28, 7.5f, 0.09f, 1.0f, 0.82f, 0.3f);
        printText(Font::instance(), "New best!");
    } else if (showsEarlierBest(standing)) {
        placeText(-28, 7.5f, 0.09f, 0.84f, 0.8f, 1.0f);
        printText(Font::instance(), "Best: %i", standing.best);
    } else {
        return;
    }
    glPopMatrix();
    glColor4f(1, 1, 1, 1);
}
