#pragma once
#include <cstdint>

// The policy while no one can see the window (WindowVisibility decides when): the game waits.
// No frames come (FrameLoop) and the sound holds; shown again, the sound goes on and the game's
// clock restarts from that moment, so the world takes no step for the time it was hidden and
// play resumes where it stood.
class HiddenWindow {
  public:
    bool hidden = false; // no one can see the window

    // Creates the HiddenWindow on first call.
    static HiddenWindow* instance();

    // The window was hidden. Nothing when it was hidden already.
    void hide();
    // The window shows again at GLUT time shownMs. Nothing when it was not hidden.
    void show(uint32_t shownMs);

  private:
    HiddenWindow() = default;
};
