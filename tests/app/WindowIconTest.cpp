#include "app/WindowIcon.h"

#include "support/TgaFiles.h"

#include <gtest/gtest.h>

namespace {

// A 2 x 2 picture stored bottom row first: the icon lists the top row first, each pixel as
// 0xAARRGGBB with the picture's own alpha.
TEST(WindowIconTest, HoldsSizeThenTopRowFirstArgbPixels) {
    const TgaBytes file = TgaBytes::header(2, 2, 2, 32, false)
                              .bgra(0x10, 0x20, 0x30, 0x40) // bottom left
                              .bgra(0x50, 0x60, 0x70, 0x80) // bottom right
                              .bgra(0xFF, 0x00, 0x00, 0xFF) // top left
                              .bgra(0x00, 0x00, 0xFF, 0x00);
    const std::vector<uint32_t> icon =
        windowIconFromPicture(writeScratchFile("icon-32.tga", file.bytes).c_str());
    const std::vector<uint32_t> expected = {2, 2, 0xFFFF0000, 0x000000FF, 0x40102030, 0x80506070};
    EXPECT_EQ(icon, expected);
}

TEST(WindowIconTest, RunLengthTwentyFourBitPictureIsOpaque) {
    // One run packet of 3 red pixels in a 3 x 1 picture.
    const TgaBytes file = TgaBytes::header(10, 3, 1, 24, true).add({0x82}).bgr(0xC0, 0x01, 0x02);
    const std::vector<uint32_t> icon =
        windowIconFromPicture(writeScratchFile("icon-rle24.tga", file.bytes).c_str());
    const std::vector<uint32_t> expected = {3, 1, 0xFFC00102, 0xFFC00102, 0xFFC00102};
    EXPECT_EQ(icon, expected);
}

TEST(WindowIconTest, NoIconFromAPictureTheWindowCannotShow) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"grey 8-bit", TgaBytes::header(3, 2, 1, 8, true).add({0x10, 0x20}).bytes},
        {"no pixels", TgaBytes::header(2, 0, 0, 32, true).bytes},
        {"unsupported type", TgaBytes::header(1, 1, 1, 24, true).bgr(1, 2, 3).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeScratchFile(std::string("icon-") + c.name + ".tga", c.bytes);
        EXPECT_TRUE(windowIconFromPicture(path.c_str()).empty());
    }
    EXPECT_TRUE(windowIconFromPicture("no/such/picture.tga").empty());
}

TEST(WindowIconTest, GamePlayerPictureMakesAFullSizeIcon) {
    const std::vector<uint32_t> icon = windowIconFromPicture(ZORVANE_GAME_DIR "/images/player.tga");
    ASSERT_GE(icon.size(), 2u);
    EXPECT_EQ(icon.size(), 2 + static_cast<size_t>(icon[0]) * icon[1]);
    EXPECT_GE(icon[0], 32u);
    // The ball is round: the corners are transparent and the middle is opaque.
    const uint32_t width = icon[0];
    const uint32_t height = icon[1];
    EXPECT_EQ(icon[2] >> 24, 0u);
    EXPECT_EQ(icon[2 + (height / 2) * width + width / 2] >> 24, 0xFFu);
}

} // namespace
