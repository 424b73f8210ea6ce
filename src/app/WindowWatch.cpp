/*
 * Turns X property and focus events into a fresh set of window facts. After open has connected and
 * chosen the events, each update empties the queue and, if it held anything or nothing was read
 * yet, has read query the facts again. The facts live with the caller, and everFocused builds up
 * in them, so the same struct has to come back at each call.
 */
#include "app/WindowWatch.h"

#include "app/X11Properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <vector>

namespace {
// A CARDINAL as the 32-bit value it holds (Xlib hands it over sign-extended in a long).
int64_t cardinal(const std::vector<long>& values) {
    // The mask undoes the sign extension: 0xFFFFFFFF arrives as -1 and becomes 4294967295, which
    // is allDesktops and not noDesktop.
    return values.empty()
               ? WindowFacts::noDesktop
               : static_cast<int64_t>(static_cast<unsigned long>(values[0]) & 0xFFFFFFFFul);
}
} // namespace

WindowWatch::~WindowWatch() {
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

bool WindowWatch::open(const char* displayName, unsigned long watched) {
    display = XOpenDisplay(displayName);
    if (display == nullptr) {
        return false;
    }
    window = watched;
    // Each connection chooses its own events: GLUT's connection goes on with its own.
    XSelectInput(display, window, PropertyChangeMask | FocusChangeMask);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XFlush(display);
    readOnce = false;
    return true;
}

bool WindowWatch::update(WindowFacts& facts) {
    if (display == nullptr) {
        return false;
    }
    bool said = !readOnce;
    // XNextEvent blocks on an empty queue, so XPending is asked first. The events' contents are
    // dropped: ten in a row cost one read.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        said = true;
    }
    if (said) {
        read(facts);
        readOnce = true;
    }
    return said;
}

void WindowWatch::read(WindowFacts& facts) {
    const Window root = DefaultRootWindow(display);
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const std::vector<long> state = windowProperty32(display, window, "WM_STATE", wmState);
    facts.iconic = !state.empty() && state[0] == IconicState;

    facts.hiddenState = false;
    const Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    for (const long atom : windowProperty32(display, window, "_NET_WM_STATE", XA_ATOM)) {
        facts.hiddenState = facts.hiddenState || static_cast<Atom>(atom) == hidden;
    }
    facts.windowDesktop =
        cardinal(windowProperty32(display, window, "_NET_WM_DESKTOP", XA_CARDINAL));
    facts.currentDesktop =
        cardinal(windowProperty32(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL));
    facts.windowManager =
        !windowProperty32(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();

    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    facts.focused = focus == window;
    // Once true it stays true, since windowSeen needs to know of a focus held earlier.
    facts.everFocused = facts.everFocused || facts.focused;
}
