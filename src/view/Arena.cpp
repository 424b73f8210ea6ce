#include "view/Arena.h"

#include "files/FreshStart.h"
#include "view/Camera.h"
#include "view/Pictures.h"
#include "view/Textures.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>

Arena* Arena::instance() {
    static Arena* arena = new Arena();
    // Back as made: its display lists are forgotten (the GL context keeps them).
    static const FreshStart freshStart([] { *arena = Arena(); });
    return arena;
}

void Arena::loadTitlePicture() {
    buildSpriteList(titleScreenList, picturePath(Picture::TitleScreen));
}

void Arena::loadOtherPictures() {
    buildSpriteList(backgroundList, picturePath(Picture::Background));
    const TextureCache::Entry* background = textureCache.lookup(picturePath(Picture::Background));
    backgroundOpaque = background != nullptr && background->opaque;
    backgroundWidth = background != nullptr ? background->width : 0;
    backgroundHeight = background != nullptr ? background->height : 0;
    buildSpriteList(instructionsList, picturePath(Picture::Instructions));
    buildSpriteList(gameOverList, picturePath(Picture::GameOver));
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

bool Arena::backgroundDrawsTheSameUnblended() const {
    // Over every pixel of the window, blending costs the renderer a read of what is there. An
    // opaque picture replaces it whole and passes the alpha test, so it could go without both,
    // except that linear filtering under GL_CLAMP mixes the border (alpha 0) into every sample
    // that lies less than half a texel inside the picture's edge. Only when the picture fills
    // the window and has at least a texel for each window pixel across and down, not
    // magnified, does every pixel centre lie that far inside: then, and only then, both ways
    // give the same pixels.
    if (!backgroundOpaque) {
        return false;
    }
    const Camera* camera = Camera::instance();
    if (backgroundWidth < camera->getWidth() || backgroundHeight < camera->getHeight()) {
        return false;
    }
    // The camera's view, as the mouse maps it: halfHeight() units above and below its centre.
    const double halfHeight = camera->halfHeight();
    const double halfWidth = halfHeight * camera->getWidth() / camera->getHeight();
    const double unitsPerPixel = 2 * halfHeight / camera->getHeight();
    const auto onEdge = [&](double bound, double edge) {
        return std::fabs(bound - edge) < unitsPerPixel / 1000;
    };
    return onEdge(left, -halfWidth - camera->getOffsetX()) &&
           onEdge(right, halfWidth - camera->getOffsetX()) &&
           onEdge(bottom, -halfHeight - camera->getOffsetY()) &&
           onEdge(top, halfHeight - camera->getOffsetY());
}

void Arena::drawBackground() {
    glEnable(GL_TEXTURE_2D);
    if (!backgroundDrawsTheSameUnblended()) {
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
