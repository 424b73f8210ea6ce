/*
 * Checks how windowSeen turns what a desktop reports about the window into one answer, seen or
 * not. Each row starts from default WindowFacts and changes the fields that its desktop would
 * report differently, so the defaults are part of the test. No X server is needed, since the facts
 * are filled in by hand.
 */
#include "app/WindowVisibility.h"

#include <gtest/gtest.h>

namespace {

// Takes a plain function pointer, so the lambdas in the table must capture nothing.
WindowFacts facts(void (*change)(WindowFacts&)) {
    WindowFacts f;
    change(f);
    return f;
}

TEST(WindowVisibilityTest, WhatEachDesktopSaysDecidesWhetherTheWindowIsSeen) {
    struct Case {
        const char* name;
        WindowFacts facts;
        bool seen;
    };
    const Case cases[] = {
        {"no window manager, mapped", WindowFacts{}, true},
        {"no window manager, unmapped", facts([](WindowFacts& f) { f.mapped = false; }), false},
        {"no window manager, never focused and not focused",
         facts([](WindowFacts& f) { f.focused = false; }), true},
        {"no window manager, focus lost (pointer root)", facts([](WindowFacts& f) {
             // The same two focus values hide the window in the sway row further down; here no
             // window manager is present, so lost focus proves nothing.
             f.everFocused = true;
             f.focused = false;
         }),
         true},
        {"fully covered", facts([](WindowFacts& f) { f.fullyCovered = true; }), false},
        {"Openbox, minimised: unmapped and iconic", facts([](WindowFacts& f) {
             // The desktops match, so they cannot be what hides the window.
             f.windowManager = true;
             f.mapped = false;
             f.iconic = true;
             f.currentDesktop = 0;
             f.windowDesktop = 0;
         }),
         false},
        {"GNOME, minimised: mapped, iconic and hidden", facts([](WindowFacts& f) {
             // The window stays mapped, so the answer has to come from the iconic or hidden state;
             // the two rows after this one show that either is enough.
             f.windowManager = true;
             f.iconic = true;
             f.hiddenState = true;
             f.currentDesktop = 0;
             f.windowDesktop = 0;
         }),
         false},
        {"iconic alone", facts([](WindowFacts& f) { f.iconic = true; }), false},
        {"hidden alone", facts([](WindowFacts& f) { f.hiddenState = true; }), false},
        {"KDE, another workspace: mapped, desktop 0 of current 1", facts([](WindowFacts& f) {
             f.windowManager = true;
             f.currentDesktop = 1;
             f.windowDesktop = 0;
             f.everFocused = true;
         }),
         false},
        {"KDE, its own workspace, another window focused", facts([](WindowFacts& f) {
             f.windowManager = true;
             f.currentDesktop = 1;
             f.windowDesktop = 1;
             f.everFocused = true;
         }),
         true},
        {"on every desktop", facts([](WindowFacts& f) {
             f.windowManager = true;
             f.currentDesktop = 3;
             f.windowDesktop = WindowFacts::allDesktops;
         }),
         true},
        {"a desktop for the window but none told current", facts([](WindowFacts& f) {
             // currentDesktop keeps its default, meaning none told, and must not be taken as a
             // mismatch with desktop 2.
             f.windowManager = true;
             f.windowDesktop = 2;
             f.focused = true;
             f.everFocused = true;
         }),
         true},
        {"sway, played: focused, no workspaces told", facts([](WindowFacts& f) {
             f.windowManager = true;
             f.focused = true;
             f.everFocused = true;
         }),
         true},
        {"sway, another workspace or the scratchpad: focus lost", facts([](WindowFacts& f) {
             // Differs from the row above only in leaving focused at its default, false. With no
             // desktops told, losing a focus once held is the only sign that the window is out of
             // sight.
             f.windowManager = true;
             f.everFocused = true;
         }),
         false},
        {"a window manager that never gave the focus",
         facts([](WindowFacts& f) { f.windowManager = true; }), true},
        {"GNOME, another window focused beside the game", facts([](WindowFacts& f) {
             // Focus is lost here as well, but the matching desktops are told and outweigh it.
             f.windowManager = true;
             f.currentDesktop = 0;
             f.windowDesktop = 0;
             f.everFocused = true;
         }),
         true},
        {"partly covered, focused", facts([](WindowFacts& f) {
             f.windowManager = true;
             f.currentDesktop = 0;
             f.windowDesktop = 0;
             f.focused = true;
             f.everFocused = true;
         }),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowSeen(c.facts), c.seen);
    }
}

} // namespace
