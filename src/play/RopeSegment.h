#pragma once

class Ball;

// One straight stretch of a rope: two end points, the unit direction from the first to the
// second and the distance between them. Also holds the collision of a ball with the stretch.
// Collision uses the centre line and the end points only; the drawn band's width plays no part.
class RopeSegment {
  public:
    float x1 = 0; // first end point
    float y1 = 0;
    float x2 = 0; // second end point
    float y2 = 0;
    float dirX = 0; // unit direction, valid after recompute
    float dirY = 0;
    float length = 0; // valid after recompute

    // Hands every field above to visit, in order.
    template <typename Self, typename Visit> static void eachField(Self& s, Visit&& visit) {
        visit(s.x1);
        visit(s.y1);
        visit(s.x2);
        visit(s.y2);
        visit(s.dirX);
        visit(s.dirY);
        visit(s.length);
    }

    float getX1() const { return x1; }
    float getY1() const { return y1; }
    float getX2() const { return x2; }
    float getY2() const { return y2; }
    float getDirX() const { return dirX; }
    float getDirY() const { return dirY; }
    float getLength() const { return length; }

    // The end-point setters store their value only; the owner calls recompute afterwards.
    void setX1(float v) { x1 = v; }
    void setY1(float v) { y1 = v; }
    void setX2(float v) { x2 = v; }
    void setY2(float v) { y2 = v; }

    // Sets length and direction from the end points. Coinciding end points give length 0 and
    // direction (0, -1). A segment is recomputed before it joins a rope.
    void recompute();

    // How deep the ball's circle reaches past the segment (0 when it just touches), or exactly
    // -1 when it does not reach it. Reads the ball only.
    float penetration(const Ball& ball) const;

    // Moves the ball to r + 0.1 from the segment's infinite line: on its own side when it moves
    // towards the line, through to the far side when it already moves away. A centre exactly on
    // the line gives no direction to push in, so the ball is left where it is.
    void pushOut(Ball& ball, float dt) const;

    // On contact: pushes the ball out and turns its velocity. A ball
    // moving nearly along the segment has its along-component reversed, any other is mirrored
    // about the line. Returns whether the ball touched.
    bool bounce(Ball& ball, float dt) const;
};
