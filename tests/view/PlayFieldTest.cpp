// The play field drawn from a world, read back from the real OpenGL context: the balls'
// sprites, the ropes and the ink meter (view/PlayField.h).
#include "view/PlayField.h"

#include "play/Ball.h"
#include "play/BallField.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/World.h"
#include "play/WorldReset.h"
#include "play/WorldState.h"
#include "support/TgaFiles.h"
#include "view/PixelLayers.h"
#include "view/Textures.h"

#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PlayFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        startWorld(world, 1);
        world.ballField.balls.clear(); // each case adds the balls it draws
    }
    World world;
};

// A ball of the given kind at (x, y), appended to the field.
Ball* addBall(World& world, BallKind kind, float x, float y, float lifetime = -1) {
    std::unique_ptr<Ball> ball(new Ball());
    ball->setKind(kind);
    ball->setX(x);
    ball->setY(y);
    ball->setLifetime(lifetime);
    Ball* raw = ball.get();
    world.ballField.add(std::move(ball));
    return raw;
}

// A rope through the given points, as the rope drag builds it.
std::unique_ptr<Rope> ropeThrough(std::initializer_list<FieldPoint> points, float thickness) {
    std::unique_ptr<Rope> rope(new Rope());
    rope->setThickness(thickness);
    const FieldPoint* p = points.begin();
    rope->addFirstSegment(static_cast<float>(p[0].x), static_cast<float>(p[0].y),
                          static_cast<float>(p[1].x), static_cast<float>(p[1].y));
    for (size_t i = 2; i < points.size(); ++i) {
        rope->addPoint(static_cast<float>(p[i].x), static_cast<float>(p[i].y));
    }
    return rope;
}

TEST_F(PlayFieldTest, TheThreeBallSpritesAreBuilt) {
    ensureGlWindow();
    ballSpriteLists[Player] = ballSpriteLists[Enemy] = ballSpriteLists[Bonus] = -1;
    buildBallSprites();
    for (const int32_t list : ballSpriteLists) {
        EXPECT_GE(list, 1);
    }
}

TEST_F(PlayFieldTest, DrawCoversTheSquareOfItsDiameterAroundTheCentre) {
    beginFlatDrawing(0, 0, 0);
    // A picture that does not exist gives an untextured white quad.
    ballSpriteLists[Player] = -1;
    buildSpriteList(ballSpriteLists[Player], "./images/no-such-player.tga");

    Ball ball;
    ball.setKind(Player);
    ball.setRadius(3);
    ball.setX(0);
    ball.setY(41.25f);
    GLfloat before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    drawBall(ball);
    // The unit quad scaled to 6 across, centred on (0, 41.25).
    EXPECT_GT(expectLayers({box(-3, 38.25, 3, 44.25, white)}, black, -8, 33, 8, 49), 500);

    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after[i], before[i]) << "matrix entry " << i;
    }
}

// A picture of one opaque colour, as a sprite list. Large enough that the blend with the
// border colour at the clamped edges stays within a fraction of a pixel.
int32_t solidSprite(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    TgaBytes file = TgaBytes::header(2, 64, 64, 32, true);
    for (int i = 0; i < 64 * 64; ++i) {
        file.bgra(r, g, b, 255);
    }
    const std::string path = writeScratchFile(name, file.bytes);
    int32_t list = -1;
    buildSpriteList(list, path.c_str());
    return list;
}

TEST_F(PlayFieldTest, DrawPutsLaterBallsOnTopAndHidesBlinkedOutOnes) {
    beginFlatDrawing(0, 0, 0);
    ballSpriteLists[Player] = solidSprite("player-red.tga", 255, 0, 0);
    ballSpriteLists[Enemy] = solidSprite("enemy-green.tga", 0, 255, 0);
    ballSpriteLists[Bonus] = solidSprite("bonus-blue.tga", 0, 0, 255);

    addBall(world, Enemy, 2, 41.25f);                   // over the player's right half
    addBall(world, Bonus, 20, 41.25f, 3);               // visible
    Ball* hidden = addBall(world, Bonus, 3, 41.25f, 3); // over the enemy, but blinked out
    hidden->alpha = 0;
    drawBalls(world.ballField);

    const std::vector<Layer> expected = {
        box(-3, 38.25, 3, 44.25, red),   // the player's ball
        box(0, 39.25, 4, 43.25, green),  // the enemy, drawn over it
        box(18, 39.25, 22, 43.25, blue), // the bonus
    };
    EXPECT_GT(expectLayers(expected, black, -6, 35, 25, 48), 2000);
    for (const GLenum cap : {GL_TEXTURE_2D, GL_BLEND, GL_ALPHA_TEST}) {
        EXPECT_FALSE(glIsEnabled(cap)) << cap;
    }
}

// The band of one segment, corners counter-clockwise.
Layer band(FieldPoint a, FieldPoint b, double thickness) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double nx = (b.y - a.y) / len * thickness / 2;
    const double ny = -(b.x - a.x) / len * thickness / 2;
    return {
        {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
        pink};
}

TEST_F(PlayFieldTest, BandCoversItsRectangleAndNothingElse) {
    beginFlatDrawing(0, 1, 0);
    drawRope(*ropeThrough({{0, 10}, {10, 10}}, 1.5f));
    // Corners (0, 9.25), (10, 9.25), (10, 10.75), (0, 10.75).
    EXPECT_GT(expectLayers({box(0, 9.25, 10, 10.75, pink)}, green, -3, 6, 13, 14), 1000);
}

TEST_F(PlayFieldTest, JointsFillTheBendsAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<FieldPoint> points;
        double thickness;
        std::vector<FieldPoint> joint; // the joint at the first bend, counter-clockwise
    };
    const Case cases[] = {
        // The joint of (0, 30)-(10, 30)-(10, 40) at 1.5: (10, 29.25), (10.75, 30), (10, 30.75),
        // (9.25, 30).
        {"right angle",
         {{0, 30}, {10, 30}, {10, 40}},
         1.5,
         {{10, 29.25}, {10.75, 30}, {10, 30.75}, {9.25, 30}}},
        {"right angle, thick",
         {{0, 30}, {10, 30}, {10, 40}},
         6,
         {{10, 27}, {13, 30}, {10, 33}, {7, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginFlatDrawing(0, 1, 0);
        drawRope(
            *ropeThrough({c.points[0], c.points[1], c.points[2]}, static_cast<float>(c.thickness)));
        const std::vector<Layer> expected = {band(c.points[0], c.points[1], c.thickness),
                                             band(c.points[1], c.points[2], c.thickness),
                                             {c.joint, pink}};
        EXPECT_GT(expectLayers(expected, green, -5, 22, 20, 45), 3000);
        // The outer corner beyond the joint stays uncovered.
        const double h = c.thickness / 2;
        EXPECT_EQ(readPixel(static_cast<int>((10 + h * 0.9 + 50) * stagePixelsPerUnit),
                            static_cast<int>((30 - h * 0.9) * stagePixelsPerUnit)),
                  green);
    }
}

TEST_F(PlayFieldTest, RopeInProgressIsDrawnAsLinesAndLeavesItsColourAndWidth) {
    beginFlatDrawing(0, 1, 0);
    const std::unique_ptr<Rope> rope = ropeThrough({{-20, 50}, {0, 50}, {0, 60}}, 1.5f);
    drawRopeInProgress(*rope);
    EXPECT_EQ(readPixel(static_cast<int>((-10 + 50) * stagePixelsPerUnit),
                        static_cast<int>(50 * stagePixelsPerUnit)),
              pink);
    EXPECT_EQ(readPixel(static_cast<int>(50 * stagePixelsPerUnit),
                        static_cast<int>(55 * stagePixelsPerUnit)),
              pink);
    // A line, not a band: a pixel a thickness away from the line is untouched.
    EXPECT_EQ(readPixel(static_cast<int>((-10 + 50) * stagePixelsPerUnit),
                        static_cast<int>(51.5 * stagePixelsPerUnit)),
              green);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 1.5f);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 1);
    EXPECT_FLOAT_EQ(colour[1], 0);
    EXPECT_NEAR(colour[2], 0.917, 1e-6);
}

// The meter's layers for a bar value v, in world units, each over the one before.
std::vector<Layer> meterLayers(float v) {
    std::vector<Layer> layers = {
        box(-47.25, 0.95, 1.25, 6.45, black),
        box(-47, 1.2, 1, 6.2, white),
        box(-46.5, 1.7, 0.5, 5.7, black),
    };
    if (v > 0) {
        layers.push_back(box(-46.5, 1.7, -46.5 + 47.0 * v / 150, 5.7, red));
    }
    return layers;
}

TEST_F(PlayFieldTest, BarLayersAndRedFillLandWhereTheyShould) {
    struct Case {
        const char* name;
        float ink;
        float pending; // < 0: plain draw
        float shown;   // the value the bar stands for
    };
    const Case cases[] = {
        {"empty: no red", 0, -1, 0},
        {"half way reaches the middle of the well", 75, -1, 75},
        {"nearly full stays short of the right edge", 149.9f, -1, 149.9f},
        {"pending ink wraps below 150", 120, 40, 10},
        {"pending ink adds to the committed", 30, 25, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginFlatDrawing(0, 0, 1);
        InkMeter meter;
        meter.ink = c.ink;
        GLfloat before[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        if (c.pending < 0) {
            drawInkMeter(meter);
        } else {
            drawInkMeter(meter, c.pending);
        }
        EXPECT_EQ(meter.ink, c.ink);
        EXPECT_GT(expectLayers(meterLayers(c.shown), blue, -49, 0, 3, 8), 5000);

        // Leaves the colour red and the matrix as it found it.
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 1);
        EXPECT_EQ(colour[1], 0);
        EXPECT_EQ(colour[2], 0);
        GLfloat after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(after[i], before[i]);
        }
    }
}

} // namespace
