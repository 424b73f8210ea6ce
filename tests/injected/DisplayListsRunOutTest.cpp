// glGenLists returning 0, OpenGL's answer when it has no list names left, injected at link
// time. 0 names no list: the font fails with its own error before it records anything, and a
// sprite stands in white, as a missing picture does.
#include "InjectedFailures.h"
#include "play/Ball.h"
#include "support/GlWindow.h"
#include "support/ScratchGame.h"
#include "text/Font.h"
#include "view/Arena.h"
#include "view/Camera.h"
#include "view/PlayField.h"
#include "view/Textures.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

const char* const fontPath = ZORVANE_GAME_DIR "/fonts/Cookies.ttf";

// Fills the window in one colour: the lists that stand for someone else's, made before the font.
void recordFill(GLuint list, float r, float g, float b) {
    glNewList(list, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(r, g, b);
    glRectf(-1e4f, -1e4f, 1e4f, 1e4f);
    glEndList();
}

void drainGlErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

TEST(DisplayListsRunOut, TheFontFailsWithItsErrorAndLeavesOtherListsAlone) {
    ensureGlWindow();
    const GLuint others = glGenLists(128);
    ASSERT_NE(others, 0u);
    for (GLuint list = others; list < others + 128; ++list) {
        recordFill(list, 1, 0, 0);
    }
    drainGlErrors();

    displayListsRunOut = true;
    std::string message;
    std::string path;
    try {
        Font::instance()->init(fontPath, 36);
    } catch (const FontError& error) {
        message = error.what();
        path = error.path;
    }
    displayListsRunOut = false;
    EXPECT_EQ(message, std::string("cannot load the font ") + fontPath +
                           ": glGenLists failed: OpenGL has no display lists left");
    EXPECT_EQ(path, fontPath);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);

    // The lists made before still fill the window red.
    for (GLuint list : {others, others + 65, others + 127}) {
        clearTo(0, 0, 0);
        glCallList(list);
        EXPECT_EQ(readPixel(512, 384), red) << "list " << list;
    }
}

TEST(DisplayListsRunOut, ASpriteStandsInWhiteAsForAMissingPicture) {
    ensureGlWindow();
    ScratchGame game("no-lists");
    game.writePicture("titlescreen.tga", 0xFF0000FF, 0x0000FFFF);
    game.writePicture("enemy.tga", 0xFF0000FF, 0x0000FFFF);
    game.enter();

    // The placement the picture would have if its commands ran while it is built.
    clearTo(0, 0, 0);
    Camera::instance()->applyView();
    glPushMatrix();
    glTranslatef(0, 37.5f, 0);
    glScalef(100, 75, 1);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    drainGlErrors();
    displayListsRunOut = true;
    Arena* arena = Arena::instance();
    arena->titleScreenList = -1;
    buildSpriteList(arena->titleScreenList, "./images/titlescreen.tga");
    ballSpriteLists[Enemy] = -1;
    buildSpriteList(ballSpriteLists[Enemy], "./images/enemy.tga");
    displayListsRunOut = false;
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);

    EXPECT_EQ(arena->titleScreenList, -1) << "no list was made";
    EXPECT_EQ(ballSpriteLists[Enemy], -1) << "no list was made";
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_EQ(readPixel(512, 384), black) << "building drew something";

    // The title screen is the white quad of a missing picture, over the whole window.
    arena->setBounds(75, 50, 0, -50);
    clearTo(0, 0, 0);
    Camera::instance()->applyView();
    arena->drawTitleScreen();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1023, 767}, std::pair{512, 384}}) {
        EXPECT_EQ(readPixel(x, y), white) << x << ", " << y;
    }

    // So is an enemy: a white square 4 units across round its centre.
    clearTo(0, 0, 0);
    Camera::instance()->applyView();
    glEnable(GL_TEXTURE_2D);
    Ball enemy;
    enemy.setKind(Enemy);
    enemy.setX(0);
    enemy.setY(37.5f);
    drawBall(enemy);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(readPixel(512, 384), white);
    EXPECT_EQ(readPixel(512 + 15, 384 + 15), white); // 1.5 units off the centre
    EXPECT_EQ(readPixel(512 + 25, 384), black);      // 2.4 units off the centre
}

} // namespace
