#pragma once
#include "play/World.h"

#include <cstdint>

// The four full-window pictures of the playing field: the play background, the title, the
// instructions and the game-over screen, and the rectangle of the world they are drawn over.
class Arena {
  public:
    // Where the pictures lie, in world units: the arena itself (play/World.h) unless told.
    double left = arenaLeft;
    double right = arenaRight;
    double bottom = arenaBottom;
    double top = arenaTop;
    int32_t backgroundList = -1; // sprite display lists; -1 until built
    int32_t titleScreenList = -1;
    int32_t instructionsList = -1;
    int32_t gameOverList = -1;
    bool backgroundOpaque = false; // the background picture has no transparent pixel
    int backgroundWidth = 0;       // its size in texels; 0 while it is not loaded
    int backgroundHeight = 0;

    // Creates the Arena on first call.
    static Arena* instance();
    // Builds the title's sprite list, the only picture the first frame needs.
    void loadTitlePicture();
    // Builds the background's, the instructions' and the game-over sprite lists and notes the
    // background's opacity and size.
    void loadOtherPictures();
    // Sets the rectangle the pictures lie in; note the argument order.
    void setBounds(double top, double right, double bottom, double left);

    // The rectangle the pictures lie in; the balls bounce off the world's walls (play/World.h).
    double getLeft() const { return left; }
    double getRight() const { return right; }
    double getBottom() const { return bottom; }
    double getTop() const { return top; }

    // Each draws its picture over the whole arena and leaves texturing off and the colour
    // opaque white. The background is blended and alpha-tested; the three screens cover the
    // window. An opaque background that fills the window without being magnified is drawn
    // without blending and the alpha test, which there gives the same pixels.
    void drawBackground();
    void drawTitleScreen();
    void drawInstructions();
    void drawGameOver();

  private:
    bool backgroundDrawsTheSameUnblended() const;
    void drawFullArena(int32_t list) const;
    void drawScreen(int32_t list) const;
};
