// The title picture: the game's name large in the upper half, a scene of ropes and balls
// below it, and an invitation to click at the bottom.
#include "BallArt.h"
#include "Palette.h"
#include "ScreenParts.h"
#include "Screens.h"

Canvas makeTitleScreen(TextFont& font) {
    Canvas canvas(screenWidth, screenHeight);
    paintSky(canvas, rgb(0x2a1766), palette::skyBottom, true);

    // The scene: two ropes with balls glancing off them, the player's ball between.
    drawRope(canvas, ropeCurve(Point{90, 560}, Point{380, 470}, 40), 9);
    drawRope(canvas, ropeCurve(Point{650, 600}, Point{950, 520}, -36), 9);
    drawTrail(canvas, 222, 420, 34, 50, -80, palette::enemyLight);
    drawEnemyBall(canvas, 222, 420, 34);
    drawTrail(canvas, 790, 470, 30, 110, -80, palette::gold);
    drawBonusBall(canvas, 790, 470, 30);
    glow(canvas, 512, 545, 110, rgb(0x4fe8d0, 0.22f));
    drawPlayerBall(canvas, 512, 545, 48);

    const float nameBaseline = 255;
    drawTextCentred(canvas, font, "Zorvane", 200, 512, nameBaseline,
                    headingStyle(nameBaseline, 200, rgb(0xffe88a), rgb(0xff4fd8)));
    TextStyle tagline = bodyStyle();
    tagline.fill = solid(rgb(0xd9ccff));
    drawTextCentred(canvas, font, "Draw ropes, bounce the balls, keep the enemies away", 30, 512,
                    335, tagline);

    drawClickCaption(canvas, font, "Click to begin", 512, 705);
    return canvas;
}
