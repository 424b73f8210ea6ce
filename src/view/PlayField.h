#pragma once
#include <cstdint>

class Ball;
class BallField;
class InkMeter;
class Rope;
class RopeList;
class RopeSegment;
struct World;

// The play field as the window shows it, drawn from a world it never changes: the balls'
// sprites, the ropes, the ink meter and the whole field in its order. Each expects the camera's
// view as the modelview matrix.

// One sprite display list per BallKind, in kind order; -1 while not built. Every ball draws
// through this table.
extern int32_t ballSpriteLists[3];
// Builds the three ball sprites; needs the OpenGL context.
void buildBallSprites();

// The ball's sprite, 2 * radius across, centred on the ball, with its opacity. Texturing,
// blending and the alpha test are the caller's to set.
void drawBall(const Ball& ball);
// The player's ball, then every ball in list order, so later balls lie on top.
void drawBalls(const BallField& field);

// One line between the segment's end points, in the colour and width in effect.
void drawSegmentLine(const RopeSegment& segment);
// A committed rope as a band of its thickness, with a joint covering each bend.
void drawRope(const Rope& rope);
// Every committed rope, oldest first, so newer ropes lie on top.
void drawRopes(const RopeList& ropes);
// The rope in progress as lines of its thickness. Leaves its colour and line width set, so a
// rubber line drawn next matches.
void drawRopeInProgress(const Rope& rope);

// The ink meter's bar across the left half of the bottom strip, showing the way to the next
// enemy: the committed ink plus `pending`, the length of a rope in progress.
void drawInkMeter(const InkMeter& meter, float pending = 0);

// The whole field of `world` in the order later drawing lies on top of earlier: the background,
// the rope in progress and its rubber line, the committed ropes, the balls and the ink meter.
// The score's text is drawn over it by its own home (text/Score.h). Play frames never clear:
// the opaque background covers the stage.
void drawPlayField(const World& world);
