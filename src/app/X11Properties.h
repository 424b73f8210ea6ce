#pragma once
#include <vector>

struct _XDisplay;

// A 32-bit property of an X window (CARDINAL, ATOM, WINDOW or the window manager's own types)
// as the list of its values, as Xlib hands them over: one long each. Empty when the property is
// missing or of another type or format. The one reader of such properties, for the window's
// placement and state (X11Window) and for what the window manager says of it (WindowWatch).
std::vector<long> windowProperty32(struct _XDisplay* display, unsigned long window,
                                   const char* name, unsigned long type);
