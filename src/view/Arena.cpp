#include "view/Arena.h"

#include "view/Textures.h"

#include <GL/gl.h>
#include <cstdlib>

Arena* Arena::instance() {
    static Arena* arena = new Arena();
    return arena;
}

void Arena::loadPictures() {
    buildSpriteList(backgroundList, "./images/background.tga");
    backgroundOpaque = textureCache.isOpaque("./images/background.tga");
    buildSpriteList(titleScreenList, "./images/titlescreen.tga");
    buildSpriteList(instructionsList, "./images/instructions.tga");
    buildSpriteList(gameOverList, "./images/gameover.tga");
}

void Arena::setBounds(double newTop, double newRight, double newBottom, double newLeft) {
    top = newTop;
    right = newRight;
    bottom = newBottom;
    left = newLeft;
}

// The picture is scaled to the arena's whole-unit size (truncated), centred on its middle.
void Arena::drawFullArena(int32_t list) const {
    const float width = static_cast<float>(std::abs(static_cast<int>(left - right)));
    const float height = static_cast<float>(std::abs(static_cast<int>(top - bottom)));
    glPushMatrix();
    glTranslatef(static_cast<float>((left + right) * 0.5), static_cast<float>((bottom + top) * 0.5),
                 0);
    glScalef(width, height, 1);
    drawSprite(list);
    glPopMatrix();
}

void Arena::drawScreen(int32_t list) const {
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    drawFullArena(list);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

void Arena::drawBackground() {
    glEnable(GL_TEXTURE_2D);
    // Over every pixel of the window, blending costs the renderer a read of what is there. An
    // opaque picture replaces it whole and passes the alpha test everywhere, so it goes
    // without both.
    if (!backgroundOpaque) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0);
    }
    glColor4f(1, 1, 1, 1);
    drawFullArena(backgroundList);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

void Arena::drawTitleScreen() {
    drawScreen(titleScreenList);
}

void Arena::drawInstructions() {
    drawScreen(instructionsList);
}

void Arena::drawGameOver() {
    drawScreen(gameOverList);
}
