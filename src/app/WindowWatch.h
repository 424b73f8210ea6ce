#pragma once
#include "app/WindowVisibility.h"

// Reads what the window manager says of the game's window (WindowFacts), on an X connection of
// its own, so that the events it listens to never reach GLUT's: property changes of the window
// (WM_STATE, _NET_WM_STATE, _NET_WM_DESKTOP) and of the root window (_NET_CURRENT_DESKTOP, the
// window manager coming or going), and the window's focus.
class WindowWatch {
  public:
    WindowWatch() = default;
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Watches `window` on the X display named `displayName`; false when it cannot connect.
    bool open(const char* displayName, unsigned long window);

    // When anything was said since the last call (or on the first), reads the facts again into
    // `facts`, all but mapped and fullyCovered, which GLUT tells; true then. Never waits.
    bool update(WindowFacts& facts);

  private:
    void read(WindowFacts& facts);

    struct _XDisplay* display = nullptr;
    unsigned long window = 0;
    bool readOnce = false;
};
