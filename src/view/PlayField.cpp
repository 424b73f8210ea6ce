#include "view/PlayField.h"

#include "files/FreshStart.h"
#include "play/Ball.h"
#include "play/BallField.h"
#include "play/InkMeter.h"
#include "play/Rope.h"
#include "play/RopeSegment.h"
#include "play/WorldState.h"
#include "view/Arena.h"
#include "view/Pictures.h"
#include "view/Textures.h"

#include <GL/gl.h>

int32_t ballSpriteLists[3] = {-1, -1, -1};

namespace {
// The lists stay in the GL context; the sprites only forget them.
const FreshStart freshSprites([] {
    for (int32_t& list : ballSpriteLists) {
        list = -1;
    }
});
} // namespace

void buildBallSprites() {
    buildSpriteList(ballSpriteLists[Player], picturePath(Picture::Player));
    buildSpriteList(ballSpriteLists[Enemy], picturePath(Picture::Enemy));
    buildSpriteList(ballSpriteLists[Bonus], picturePath(Picture::Bonus));
}

void drawBall(const Ball& ball) {
    glColor4f(1, 1, 1, ball.alpha);
    glPushMatrix();
    glTranslatef(ball.x, ball.y, 0);
    const float size = ball.radius + ball.radius;
    glScalef(size, size, 1);
    drawSprite(ballSpriteLists[ball.kind]);
    glPopMatrix();
}

void drawBalls(const BallField& field) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Keeps a blinked-out bonus (alpha 0) from writing depth or colour.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    drawBall(field.player);
    for (const auto& ball : field.balls) {
        drawBall(*ball);
    }
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

namespace {
void ropeColour() {
    glColor4f(1, 0, 0.917f, 1);
}

// One corner of the band: the point (x, y) moved by side * h along the normal (dirY, -dirX).
void bandVertex(const RopeSegment& s, float x, float y, double sideH) {
    glVertex2f(static_cast<float>(x + s.dirY * sideH), static_cast<float>(y - s.dirX * sideH));
}
} // namespace

void drawSegmentLine(const RopeSegment& segment) {
    glBegin(GL_LINES);
    glVertex2f(segment.x1, segment.y1);
    glVertex2f(segment.x2, segment.y2);
    glEnd();
}

// Every band and joint is a convex quad of one colour, so all of them go in one GL_QUADS
// primitive: the renderer covers exactly the same pixels as with one polygon each, without a
// separate draw for each quad.
void drawRope(const Rope& rope) {
    ropeColour();
    const double h = rope.thickness * 0.5f;
    const auto& segments = rope.segments;
    const size_t n = segments.size();
    glBegin(GL_QUADS);
    for (size_t i = 0; i < n; ++i) {
        const RopeSegment& a = *segments[i];
        bandVertex(a, a.x1, a.y1, h);
        bandVertex(a, a.x2, a.y2, h);
        bandVertex(a, a.x2, a.y2, -h);
        bandVertex(a, a.x1, a.y1, -h);
        if (i + 1 < n) {
            // Corners at h from the shared point on both normals, taken +A, +B, -A, -B, so
            // the quad fills the wedge-shaped gaps on both sides of the bend.
            const RopeSegment& b = *segments[i + 1];
            bandVertex(a, a.x2, a.y2, h);
            bandVertex(b, b.x1, b.y1, h);
            bandVertex(a, a.x2, a.y2, -h);
            bandVertex(b, b.x1, b.y1, -h);
        }
    }
    glEnd();
}

void drawRopes(const RopeList& ropes) {
    for (const auto& rope : ropes.ropes) {
        drawRope(*rope);
    }
}

void drawRopeInProgress(const Rope& rope) {
    ropeColour();
    glLineWidth(rope.thickness);
    for (const auto& segment : rope.segments) {
        drawSegmentLine(*segment);
    }
}

namespace {
// The bar's width per unit of ink, in the well's scale: the float nearest 1 / 150.
constexpr float barPerInk = 1 / inkPerEnemy;

void unitQuad() {
    glBegin(GL_QUADS);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
}

// The bar for 0 <= v < 150: black frame, white frame, black well, and a red fill from the
// well's left edge covering v / 150 of it. Leaves the colour red and the matrix as found.
void drawBar(float v) {
    glPushMatrix();
    glTranslatef(-23, 3.7f, 0);

    glPushMatrix();
    glScalef(48.5f, 5.5f, 1);
    glColor4f(0, 0, 0, 1);
    unitQuad();
    glPopMatrix();

    glPushMatrix();
    glScalef(48, 5, 1);
    glColor4f(1, 1, 1, 1);
    unitQuad();
    glPopMatrix();

    glScalef(47, 4, 1);
    glColor4f(0, 0, 0, 1);
    unitQuad();

    const float right = static_cast<float>(static_cast<double>(v) * barPerInk - 0.5);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(right, -0.5f);
    glVertex2f(right, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();

    glPopMatrix();
}
} // namespace

void drawInkMeter(const InkMeter& meter, float pending) {
    drawBar(meter.pendingInk(pending));
}

void drawPlayField(const World& world) {
    Arena::instance()->drawBackground();
    if (world.currentRope) {
        drawRopeInProgress(*world.currentRope);
    }
    drawSegmentLine(world.rubberLine);
    drawRopes(world.ropeList);
    drawBalls(world.ballField);
    drawInkMeter(world.inkMeter, world.currentRope ? world.currentRope->getLength() : 0);
}
