// Reads the generated pictures in build/game/images/ through the game's own Targa reader and
// checks what the game relies on: size, depth, real content, transparency where sprites need
// it, calm areas behind the text the game draws, and that each picture stands upright.
#include "view/TgaImage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

struct Region {
    int x0, y0, x1, y1; // pixels, top row 0, end-exclusive
};

struct Stats {
    double mean = 0, deviation = 0; // of the brightness, 0..255
};

const uint8_t* pixelAt(const TgaImage& img, int x, int y) {
    return img.pixels + (static_cast<size_t>(y) * img.width + x) * 4;
}

double brightness(const uint8_t* p) {
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

Stats brightnessIn(const TgaImage& img, Region r) {
    double sum = 0, sumSquares = 0;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            double v = brightness(pixelAt(img, x, y));
            sum += v, sumSquares += v * v, ++n;
        }
    Stats s;
    s.mean = sum / n;
    s.deviation = std::sqrt(std::max(0.0, sumSquares / n - s.mean * s.mean));
    return s;
}

// Pixels of the headings' fill, which runs from gold down to pink: strongly red, with some
// green (unlike the magenta captions and ropes), and not white.
int headingColourIn(const TgaImage& img, Region r) {
    int count = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const uint8_t* p = pixelAt(img, x, y);
            count += p[0] > 230 && p[1] > 100 && p[2] < 235;
        }
    return count;
}

// Title: the game's name fills the upper half; the lower half holds only small balls, thin
// ropes and a magenta caption.
void titleNameOnTop(const TgaImage& img) {
    int upper = headingColourIn(img, {0, 0, 1024, 384});
    int lower = headingColourIn(img, {0, 384, 1024, 768});
    EXPECT_GT(upper, 15000);
    EXPECT_GT(upper, 4 * lower) << "above " << upper << ", below " << lower;
}

// Instructions: the heading is at the top, the magenta "click" caption at the bottom.
void instructionsHeadingOnTop(const TgaImage& img) {
    int top = headingColourIn(img, {0, 0, 1024, 120});
    int bottom = headingColourIn(img, {0, 648, 1024, 768});
    EXPECT_GT(top, 3000);
    EXPECT_GT(top, 3 * bottom) << "at top " << top << ", at bottom " << bottom;
}

// Game over: where the game writes "Your Score: ..." in white (pen origin at world (-28, 15),
// about 74 px tall) and the standing under it (pen origin at world (-28, 7.5), about 44 px
// tall) the picture is dark and plain; the heading lies in the mirrored place.
void gameOverScoreAreaCalm(const TgaImage& img) {
    Stats score = brightnessIn(img, {225, 550, 910, 645});
    EXPECT_LT(score.mean, 40) << "score area too bright";
    EXPECT_LT(score.deviation, 4) << "score area too busy";
    Stats standing = brightnessIn(img, {225, 652, 700, 704});
    EXPECT_LT(standing.mean, 40) << "standing area too bright";
    EXPECT_LT(standing.deviation, 4) << "standing area too busy";
    Stats heading = brightnessIn(img, {225, 123, 910, 218});
    EXPECT_GT(heading.deviation, 20) << "no heading above the score";
}

// Play field: the bottom strip (world y < 7.5, the last 77 rows) is plain below its edge
// line, behind the ink meter and the white score, and darker than the field above it.
void backgroundStripCalmAndDark(const TgaImage& img) {
    Stats strip = brightnessIn(img, {0, 694, 1024, 768});
    Stats field = brightnessIn(img, {0, 0, 1024, 690});
    EXPECT_LT(strip.deviation, 4) << "strip too busy";
    EXPECT_LT(strip.mean, field.mean - 8) << "strip not darker than the field";
    EXPECT_LT(field.deviation, 12) << "field too busy";
}

// Sprites are shaded as if lit from the upper left.
void litFromUpperLeft(const TgaImage& img) {
    int h = img.height / 2, w = img.width / 2;
    Stats upperLeft = brightnessIn(img, {w / 2, h / 2, w, h});
    Stats lowerRight = brightnessIn(img, {w, h, w + w / 2, h + h / 2});
    EXPECT_GT(upperLeft.mean, lowerRight.mean + 10);
}

enum class Hue { None, Teal, Red, Gold };

struct PictureCase {
    const char* name;
    const char* file;
    int width, height;
    bool sprite;
    Hue hue;                          // sprites: the colour that tells them apart
    void (*upright)(const TgaImage&); // the picture's own layout check
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.file;
}

const PictureCase pictures[] = {
    {"title", "titlescreen.tga", 1024, 768, false, Hue::None, titleNameOnTop},
    {"instructions", "instructions.tga", 1024, 768, false, Hue::None, instructionsHeadingOnTop},
    {"gameover", "gameover.tga", 1024, 768, false, Hue::None, gameOverScoreAreaCalm},
    {"background", "background.tga", 1024, 768, false, Hue::None, backgroundStripCalmAndDark},
    {"player", "player.tga", 128, 128, true, Hue::Teal, litFromUpperLeft},
    {"enemy", "enemy.tga", 128, 128, true, Hue::Red, litFromUpperLeft},
    {"bonus", "bonus.tga", 128, 128, true, Hue::Gold, litFromUpperLeft},
};

class GamePicturesTest : public testing::TestWithParam<PictureCase> {};

TEST_P(GamePicturesTest, ReadsAsDesigned) {
    const PictureCase& c = GetParam();
    TgaImage img;
    std::string path = std::string(ZORVANE_GAME_DIR) + "/images/" + c.file;
    ASSERT_EQ(img.load(path.c_str()), -1) << path;
    ASSERT_EQ(img.width, c.width);
    ASSERT_EQ(img.height, c.height);
    ASSERT_EQ(img.bits, 32);

    std::set<uint32_t> colours;
    int opaque = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = pixelAt(img, x, y);
            colours.insert(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]);
            opaque += p[3] == 255;
        }
    EXPECT_GT(colours.size(), c.sprite ? 300u : 2000u) << "too few colours: blank picture?";

    if (!c.sprite) {
        // Full-window pictures cover the window: every pixel opaque.
        EXPECT_EQ(opaque, img.width * img.height);
    } else {
        // Clear outside the ball's circle, solid across its middle.
        float centre = img.width * 0.5f;
        double r = 0, g = 0, b = 0;
        int core = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint8_t* p = pixelAt(img, x, y);
                float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
                if (d > centre + 0.01f) {
                    ASSERT_EQ(p[3], 0) << "outside the circle at " << x << "," << y;
                }
                if (d < centre * 0.5f) {
                    ASSERT_EQ(p[3], 255) << "not solid at " << x << "," << y;
                    r += p[0], g += p[1], b += p[2], ++core;
                }
            }
        r /= core, g /= core, b /= core;
        switch (c.hue) {
        case Hue::Teal:
            EXPECT_TRUE(g > r + 40 && b > r + 40) << r << " " << g << " " << b;
            break;
        case Hue::Red:
            EXPECT_TRUE(r > g + 80 && r > b + 80) << r << " " << g << " " << b;
            break;
        case Hue::Gold:
            EXPECT_TRUE(r > b + 60 && g > b + 40) << r << " " << g << " " << b;
            break;
        case Hue::None:
            break;
        }
    }
    c.upright(img);
    img.freePixels();
}

INSTANTIATE_TEST_SUITE_P(Images, GamePicturesTest, testing::ValuesIn(pictures),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
