#pragma once
#include <cstdint>

// Whether anyone can see the game's window, decided from what the X server and the desktop say
// about it. Each desktop says it its own way: a plain window manager unmaps a window it
// minimises or puts on another workspace; GNOME leaves it mapped and marks it iconic (WM_STATE)
// and hidden (_NET_WM_STATE_HIDDEN); KDE moves the current workspace away from the window's
// (_NET_CURRENT_DESKTOP against _NET_WM_DESKTOP); a window under others is fully covered; and
// sway says nothing at all but that the window lost the keyboard focus.

// What is known of the window. The defaults are a window with nothing said about it: seen.
struct WindowFacts {
    static constexpr int64_t noDesktop = -1;           // the property is not there
    static constexpr int64_t allDesktops = 0xFFFFFFFF; // _NET_WM_DESKTOP: on every desktop

    bool mapped = true;                 // the window is mapped (GLUT's window status)
    bool fullyCovered = false;          // other windows cover all of it (GLUT's window status)
    bool iconic = false;                // WM_STATE is IconicState
    bool hiddenState = false;           // _NET_WM_STATE holds _NET_WM_STATE_HIDDEN
    int64_t windowDesktop = noDesktop;  // _NET_WM_DESKTOP of the window
    int64_t currentDesktop = noDesktop; // _NET_CURRENT_DESKTOP of the root window
    bool windowManager = false; // a window manager runs (_NET_SUPPORTING_WM_CHECK on the root)
    bool focused = false;       // the keyboard focus is on the window
    bool everFocused = false;   // the window has had the keyboard focus since it opened
};

// Whether the window can be seen. Unseen: unmapped, fully covered, iconic, hidden, or on a
// desktop other than the current one. Where the window manager tells no workspaces at all
// (no _NET_CURRENT_DESKTOP, as under sway), the loss of the focus the window once had counts
// as unseen too: there it is the one sign of another workspace or the scratchpad, and a player
// who has turned to another window is not playing. A window whose focus nobody manages (no
// window manager, or one that never gave it focus) is seen whenever it is mapped and uncovered.
bool windowSeen(const WindowFacts& facts);
