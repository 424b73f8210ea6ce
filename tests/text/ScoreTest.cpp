#include "text/Score.h"
#include "TextDrawing.h"
#include "support/GlWindow.h"
#include "text/Font.h"
#include "view/Camera.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The score's font loaded the way the game loads it: Score::init from the game folder.
void initScoreFromGameFolder() {
    ensureGlWindow();
    if (Font::instance()->textures == nullptr) {
        ASSERT_EQ(chdir(ZORVANE_GAME_DIR), 0);
        Score::instance()->init();
    }
    Camera::instance()->applyView();
    glColor4f(1, 1, 1, 1);
}

// The reference: the literal text drawn straight from the font's lists where the score goes.
void drawLiteralAt(float x, float y, float scale, const std::string& text) {
    glPushMatrix();
    glTranslatef(x, y, 0);
    glColor4f(1, 1, 1, 1);
    glScalef(scale, scale, scale);
    drawBytesDirectly(Font::instance(), text);
    glPopMatrix();
}

TEST(Score, InitLoadsTheGameFontFromTheWorkingFolder) {
    initScoreFromGameFolder();
    const Font* font = Font::instance();
    EXPECT_EQ(font->height, 36.0f);
    EXPECT_NE(font->listBase, 0u);
    EXPECT_EQ(glIsList(font->listBase + 'S'), GL_TRUE);
}

TEST(Score, BothScoresShowThePointsAsNumbers) {
    initScoreFromGameFolder();
    struct Case {
        int32_t points;
        const char* hud;
        const char* final;
    };
    const Case cases[] = {{0, "Score: 0", "Your Score: 0"},
                          {600, "Score: 600", "Your Score: 600"},
                          {-200, "Score: -200", "Your Score: -200"}};
    Score* score = Score::instance();
    for (const Case& c : cases) {
        const Image hud = drawnImage([&] { score->drawHud(c.points); });
        EXPECT_TRUE(hud == drawnImage([&] { drawLiteralAt(19, 2.5f, 0.085f, c.hud); })) << c.hud;
        const Image final = drawnImage([&] { score->drawFinalScore(c.points); });
        EXPECT_TRUE(final == drawnImage([&] { drawLiteralAt(-28, 15, 0.15f, c.final); }))
            << c.final;
        EXPECT_FALSE(inkBox(hud).empty());
        EXPECT_FALSE(inkBox(final).empty());
    }
    // And the number really shows: another number draws another picture.
    const Image six = drawnImage([&] { score->drawHud(600); });
    EXPECT_FALSE(six == drawnImage([&] { score->drawHud(800); }));
}

TEST(Score, TheRunningScoreFitsTheBottomStripRightOfCentre) {
    initScoreFromGameFolder();
    const InkBox box = inkBox(drawnImage([] { Score::instance()->drawHud(123456); }));
    ASSERT_FALSE(box.empty());
    // World y 0..7.5 is window rows 0..76.8; world x 19 is window column 706.6.
    EXPECT_LT(box.top, 77);
    EXPECT_GE(box.bottom, 0);
    EXPECT_GE(box.left, 700);
    EXPECT_LT(box.right, 1024);
}

TEST(Score, DrawingLeavesTheMatrixAsItWasAndTheColourWhite) {
    initScoreFromGameFolder();
    glTranslatef(1, 2, 0);
    GLfloat before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    for (void (Score::*draw)(int32_t) : {&Score::drawHud, &Score::drawFinalScore}) {
        glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
        (Score::instance()->*draw)(1400);
        GLfloat after[16];
        GLfloat colour[4];
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(after[i], before[i]);
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(colour[i], 1.0f);
        }
    }
}

} // namespace

namespace {

// The standing sits under the final score, from the same left edge, inside the panel's band
// of the game-over picture (window rows 652..704 from the top), and in its own colour.
TEST(Score, TheStandingShowsUnderTheFinalScore) {
    initScoreFromGameFolder();
    Score* score = Score::instance();
    Standing standing;
    EXPECT_TRUE(inkBox(drawnImage([&] { score->drawStanding(standing); })).empty());

    standing.known = true;
    standing.newBest = true;
    const Image newBest = drawnImage([&] { score->drawStanding(standing); });
    // A first game without points: known, but there is no earlier best to show.
    standing.newBest = false;
    standing.best = 0;
    EXPECT_TRUE(inkBox(drawnImage([&] { score->drawStanding(standing); })).empty());
    standing.hadEarlier = true;
    standing.best = 1400;
    const Image best = drawnImage([&] { score->drawStanding(standing); });
    EXPECT_FALSE(newBest == best);

    const InkBox finalBox = inkBox(drawnImage([&] { score->drawFinalScore(0); }));
    for (const Image* image : {&newBest, &best}) {
        const InkBox box = inkBox(*image);
        ASSERT_FALSE(box.empty());
        EXPECT_GE(768 - box.top, 652);
        EXPECT_LE(768 - box.bottom, 712);
        EXPECT_LT(box.top, finalBox.bottom);
        EXPECT_NEAR(box.left, finalBox.left, 6);
    }
    // "New best!" is gold: red ink with little blue.
    int gold = 0;
    for (size_t i = 0; i < newBest.rgba.size(); i += 4) {
        gold += newBest.rgba[i] > 200 && newBest.rgba[i + 1] > 150 && newBest.rgba[i + 2] < 110;
    }
    EXPECT_GT(gold, 100);

    glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
    score->drawStanding(standing);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (float c : colour) {
        EXPECT_EQ(c, 1.0f);
    }
}

} // namespace
