#include "view/Arena.h"
#include "play/World.h"
#include "support/GlWindow.h"
#include "support/ScratchGame.h"
#include "view/Camera.h"
#include "view/Textures.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

// An arena with freshly built pictures from a scratch game folder.
Arena* arenaWithPictures(const ScratchGame& game) {
    game.enter();
    Arena* arena = Arena::instance();
    arena->backgroundList = arena->titleScreenList = -1;
    arena->instructionsList = arena->gameOverList = -1;
    arena->loadTitlePicture();
    arena->loadOtherPictures();
    arena->setBounds(arenaTop, arenaRight, arenaBottom, arenaLeft);
    return arena;
}

TEST(ArenaTest, EachScreenPictureFillsTheWindowExactly) {
    ensureGlWindow();
    ScratchGame game("screens");
    game.writePicture("titlescreen.tga", 0xFF0000FF, 0x00FF00FF);
    game.writePicture("instructions.tga", 0x0000FFFF, 0xFFFF00FF);
    game.writePicture("gameover.tga", 0x00FFFFFF, 0xFF00FFFF);
    Arena* arena = arenaWithPictures(game);
    EXPECT_EQ(arena->getLeft(), -50);
    EXPECT_EQ(arena->getRight(), 50);
    EXPECT_EQ(arena->getBottom(), 0);
    EXPECT_EQ(arena->getTop(), 75);

    struct Case {
        const char* name;
        void (Arena::*draw)();
        Pixel top, bottom;
    };
    const Case cases[] = {
        {"title", &Arena::drawTitleScreen, {255, 0, 0, 255}, {0, 255, 0, 255}},
        {"instructions", &Arena::drawInstructions, {0, 0, 255, 255}, {255, 255, 0, 255}},
        {"game over", &Arena::drawGameOver, {0, 255, 255, 255}, {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTo(0.5f, 0.5f, 0.5f);
        Camera::instance()->applyView();
        (arena->*c.draw)();
        // The picture reaches the window's corner pixels. Linear filtering against the clamped
        // border darkens its outer half texel, so the exact colours are checked a little inside.
        for (const auto& [x, y, inX, inY, colour] :
             {std::tuple{0, 767, 70, 697, c.top}, std::tuple{1023, 767, 953, 697, c.top},
              std::tuple{0, 0, 70, 70, c.bottom}, std::tuple{1023, 0, 953, 70, c.bottom}}) {
            EXPECT_EQ(readPixel(inX, inY), colour);
            const Pixel corner = readPixel(x, y);
            EXPECT_GT(corner.r + corner.g + corner.b, 0);
            EXPECT_EQ(corner.r == 0, colour.r == 0); // the picture's hue, not the clear grey
            EXPECT_EQ(corner.b == 0, colour.b == 0);
        }
        GLboolean texturing = GL_TRUE;
        glGetBooleanv(GL_TEXTURE_2D, &texturing);
        EXPECT_FALSE(texturing);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[3], 1.0f);
    }
}

TEST(ArenaTest, BackgroundSkipsTransparentPixelsAndBlendsTheRest) {
    ensureGlWindow();
    ScratchGame game("background");
    // Top half fully transparent, bottom half half-transparent blue.
    game.writePicture("background.tga", 0x00FF0000, 0x0000FF80);
    Arena* arena = arenaWithPictures(game);

    clearTo(1, 0, 0);
    Camera::instance()->applyView();
    arena->drawBackground();
    EXPECT_EQ(readPixel(512, 600), red); // alpha 0 leaves the frame before untouched
    const Pixel blended = readPixel(512, 150);
    EXPECT_NEAR(blended.r, 127, 2);
    EXPECT_EQ(blended.g, 0);
    EXPECT_NEAR(blended.b, 128, 2);
    for (GLenum cap : {GL_BLEND, GL_ALPHA_TEST, GL_TEXTURE_2D}) {
        EXPECT_FALSE(glIsEnabled(cap));
    }
}

TEST(ArenaTest, FractionalBoundsTruncateTheSizeButNotTheCentre) {
    ensureGlWindow();
    ScratchGame game("fractional");
    game.writePicture("titlescreen.tga", 0x000000FF, 0x000000FF);
    Arena* arena = arenaWithPictures(game);
    arena->setBounds(75, 10, 0, -10.5); // 20 wide (not 20.5), centred on x = -0.25

    clearTo(1, 1, 1);
    Camera::instance()->applyView();
    arena->drawTitleScreen();
    // x -10.25 .. 9.75 covers pixels 407.04 .. 611.84.
    EXPECT_EQ(readPixel(405, 384), white);
    EXPECT_EQ(readPixel(409, 384), black);
    EXPECT_EQ(readPixel(610, 384), black);
    EXPECT_EQ(readPixel(614, 384), white);
}

// The whole back buffer, bottom row first.
std::vector<uint8_t> windowPixels() {
    std::vector<uint8_t> rgba(1024 * 768 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// An opaque background may be drawn without blending and the alpha test only where that gives
// the very pixels of the blended, alpha-tested drawing. A small picture is magnified, and at
// its edges linear filtering mixes in the clamped border, whose alpha is 0.
TEST(ArenaTest, AnOpaqueBackgroundGivesThePixelsOfTheBlendedDrawing) {
    ensureGlWindow();
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"64 x 48, magnified", 64, 48},
                          {"1024 x 768, one texel a pixel", 1024, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchGame game("opaque-background");
        game.writePicture("background.tga", 0x3080C0FF, 0xE0A020FF, c.width, c.height);
        textureCache.entries.clear(); // the same path held the last case's picture
        Arena* arena = arenaWithPictures(game);
        ASSERT_TRUE(arena->backgroundOpaque);

        // Over a colour the picture does not have, as play frames draw over the last frame.
        clearTo(0, 1, 0);
        Camera::instance()->applyView();
        arena->drawBackground();
        const std::vector<uint8_t> drawn = windowPixels();

        arena->backgroundOpaque = false; // the blended, alpha-tested drawing
        clearTo(0, 1, 0);
        Camera::instance()->applyView();
        arena->drawBackground();
        const std::vector<uint8_t> blended = windowPixels();

        int differing = 0;
        int largest = 0;
        for (size_t i = 0; i < drawn.size(); i += 4) {
            int most = 0;
            for (size_t k = 0; k < 3; ++k) {
                most = std::max(most, std::abs(drawn[i + k] - blended[i + k]));
            }
            differing += most > 0 ? 1 : 0;
            largest = std::max(largest, most);
        }
        EXPECT_EQ(differing, 0) << "pixels differ by up to " << largest << " levels";
        // The picture itself is there, inside its edges.
        EXPECT_EQ(readPixel(512, 600), (Pixel{0x30, 0x80, 0xC0, 255}));
        EXPECT_EQ(readPixel(512, 150), (Pixel{0xE0, 0xA0, 0x20, 255}));
    }
}

} // namespace
