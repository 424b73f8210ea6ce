/*
 * Checks how picture files become cached textures and how sprite lists draw them, using scratch
 * game folders and the real OpenGL context. The texture cache is shared by the whole process, so
 * the tests compare its entry count with one taken earlier instead of expecting a fixed number.
 * Drawn results are judged by reading single pixels back from the window.
 */
#include "view/Textures.h"
#include "support/GlWindow.h"
#include "support/ScratchGame.h"
#include "support/TgaFiles.h"
#include "view/Camera.h"

#include <GL/gl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Colours are packed with red in the highest byte and alpha in the lowest.
const uint32_t redRgba = 0xFF0000FF;
const uint32_t blueRgba = 0x0000FFFF;

// Draws a sprite list scaled over the whole window, textured, on black.
void drawOverWindow(int32_t list) {
    clearTo(0, 0, 0);
    Camera::instance()->applyView();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // Under OpenGL's default modulate mode the current colour multiplies the texture, so white
    // leaves the picture's colours unchanged.
    glColor4f(1, 1, 1, 1);
    glPushMatrix();
    // The later call acts on the sprite first: it is scaled to 100 by 75, then moved up by 37.5,
    // half its height.
    glTranslatef(0, 37.5f, 0);
    glScalef(100, 75, 1);
    glCallList(static_cast<GLuint>(list));
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

TEST(TexturesTest, CacheUploadsEachPathOnce) {
    ensureGlWindow();
    ScratchGame game("cache");
    game.writePicture("ball.tga", redRgba, blueRgba);
    game.enter();
    const size_t before = textureCache.entries.size();

    const int32_t first = loadTgaTexture("images/ball.tga");
    EXPECT_GT(first, 0);
    EXPECT_EQ(loadTgaTexture("images/ball.tga"), first);
    EXPECT_EQ(textureCache.entries.size(), before + 1);

    // Another spelling of the same file is another texture and another entry.
    const int32_t second = loadTgaTexture("./images/ball.tga");
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(textureCache.entries.size(), before + 2);
    EXPECT_EQ(textureCache.find("./images/ball.tga"), second);
    // The lookup is by exact text, case included, and a miss gives -1, unlike a failed load, which
    // gives 0.
    EXPECT_EQ(textureCache.find("./images/BALL.tga"), -1);
}

TEST(TexturesTest, OnlyReadable32BitTgaFilesBecomeTextures) {
    ensureGlWindow();
    ScratchGame game("extensions");
    game.writePicture("upper.TGA", redRgba, blueRgba);
    game.writePicture("plain", redRgba, blueRgba);
    // Here only the folder's name ends in .tga; the file inside has no extension, so a dot found
    // anywhere in the path must not be enough.
    std::filesystem::create_directories(game.root + "/images/folder.tga");
    game.writePicture("folder.tga/inside", redRgba, blueRgba);
    game.writePicture("picture.png", redRgba, blueRgba);
    // An uncompressed grey picture of one pixel at 8 bits. TgaImage decodes this kind, so the
    // refusal expected below comes from the texture loader.
    const std::vector<uint8_t> grey = TgaBytes::header(3, 1, 1, 8, true).add({7}).bytes;
    std::ofstream(game.root + "/images/grey.tga", std::ios::binary)
        .write(reinterpret_cast<const char*>(grey.data()),
               static_cast<std::streamsize>(grey.size()));
    game.enter();

    EXPECT_GT(loadTgaTexture("images/upper.TGA"), 0);
    // Counted after upper.TGA has loaded, so the final check sees only the failed loads, which
    // must add no entries.
    const size_t before = textureCache.entries.size();
    for (const char* unusable : {"images/plain", "images/folder.tga/inside", "images/picture.png",
                                 "images/grey.tga", "images/missing.tga"}) {
        SCOPED_TRACE(unusable);
        EXPECT_EQ(loadTgaTexture(unusable), 0);
    }
    EXPECT_EQ(textureCache.entries.size(), before);
}

TEST(TexturesTest, SpriteListShowsThePictureUprightAndAMissingOneWhite) {
    ensureGlWindow();
    ScratchGame game("sprites");
    game.writePicture("halves.tga", redRgba, blueRgba);
    game.enter();

    // -1 marks a list not built yet; buildSpriteList replaces it with the new list's number.
    int32_t halves = -1;
    buildSpriteList(halves, "images/halves.tga");
    ASSERT_GE(halves, 0);
    drawOverWindow(halves);
    EXPECT_EQ(readPixel(512, 600), red); // top half
    EXPECT_EQ(readPixel(512, 150), (Pixel{0, 0, 255, 255}));

    // A picture that can't be loaded still yields a list, and its quad covers the window in plain
    // white, as both opposite corners show.
    int32_t missing = -1;
    buildSpriteList(missing, "images/missing.tga");
    ASSERT_GE(missing, 0);
    drawOverWindow(missing);
    EXPECT_EQ(readPixel(0, 0), white);
    EXPECT_EQ(readPixel(1023, 767), white);
}

TEST(TexturesTest, SecondBuildPrintsOneLineAndChangesNothing) {
    // A number other than -1 stands for a list already built, so the call must keep 5 and never
    // reach the cache.
    int32_t list = 5;
    const size_t before = textureCache.entries.size();
    testing::internal::CaptureStdout();
    buildSpriteList(list, "./images/enemy.tga");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Display list already created for ./images/enemy.tga\n");
    EXPECT_EQ(list, 5);
    EXPECT_EQ(textureCache.entries.size(), before);
}

} // namespace
