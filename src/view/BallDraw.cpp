// The balls' sprites and their drawing, apart from the rules in Ball.cpp and BallField.cpp.
#include "play/Ball.h"
#include "play/BallField.h"
#include "view/Pictures.h"
#include "view/Textures.h"

#include <GL/gl.h>

void BallField::buildSprites() {
    buildSpriteList(ballSpriteLists[Player], picturePath(Picture::Player));
    buildSpriteList(ballSpriteLists[Enemy], picturePath(Picture::Enemy));
    buildSpriteList(ballSpriteLists[Bonus], picturePath(Picture::Bonus));
}

void Ball::draw() const {
    glColor4f(1, 1, 1, alpha);
    glPushMatrix();
    glTranslatef(x, y, 0);
    const float size = radius + radius;
    glScalef(size, size, 1);
    drawSprite(ballSpriteLists[kind]);
    glPopMatrix();
}

void BallField::draw() const {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Keeps a blinked-out bonus (alpha 0) from writing depth or colour.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    player.draw();
    for (const auto& ball : balls) {
        ball->draw();
    }
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}
