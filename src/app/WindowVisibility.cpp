/*
 * Rules the window out sign by sign, and calls it seen when none applies.
 */
#include "app/WindowVisibility.h"

bool windowSeen(const WindowFacts& facts) {
    if (!facts.mapped || facts.fullyCovered || facts.iconic || facts.hiddenState) {
        return false;
    }
    const bool desktopsTold = facts.currentDesktop != WindowFacts::noDesktop;
    // Two known desktops are compared; with either one unknown, this test hides nothing.
    if (desktopsTold && facts.windowDesktop != WindowFacts::noDesktop &&
        facts.windowDesktop != WindowFacts::allDesktops &&
        facts.windowDesktop != facts.currentDesktop) {
        return false;
    }
    if (facts.windowManager && !desktopsTold && facts.everFocused && !facts.focused) {
        return false;
    }
    return true;
}
