#pragma once
#include <cstdint>

// The bounds of the playing field and its four full-window pictures: the play background, the
// title, the instructions and the game-over screen.
class Arena {
  public:
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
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
    // Sets the bounds; note the argument order.
    void setBounds(double top, double right, double bottom, double left);

    // The walls the balls bounce off.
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
