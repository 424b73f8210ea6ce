#pragma once
#include "app/WindowPlacement.h"

#include <cstdint>
#include <string>
#include <vector>

// What the game tells the X server and the window manager directly, beside what GLUT does.
// The X and GLX calls of the game live in X11Window.cpp alone.

// Why no X display can be opened for this command line, as one line without the program's
// name, or "" when one can. The display is GLUT's -display option if the command line has
// one, else DISPLAY. Meant for before glutInit, which would end the process on its own terms.
// An opened display stays connected until releaseDisplayCheck: an X server resets when its
// last client leaves and refuses connections meanwhile, so GLUT connects first.
std::string displayUnavailableReason(int argc, char** argv);

// Closes the connection that displayUnavailableReason left open, once GLUT has its own;
// nothing if there is none.
void releaseDisplayCheck();

// Names the window of the current GLX context to the window manager: WM_CLASS (instance and
// class name), _NET_WM_PID with WM_CLIENT_MACHINE, the icon (_NET_WM_ICON, in the layout that
// windowIconFromPicture makes; none when empty) and size hints that fix the window at
// width x height (none when they are 0). Called right after glutCreateWindow.
void identifyWindow(const char* instanceName, const char* className,
                    const std::vector<uint32_t>& icon, int width, int height);

// The current desktop's work area (_NET_WORKAREA), as the window manager gives it; the whole
// screen when there is no window manager that gives one. Asked on the display check's
// connection while it is open, else on the window's.
PixelRect desktopWorkArea();

// Sets the size hints of the window of the current GLX context to a fixed width x height, or,
// with 0 x 0, drops the fixed size and keeps GLUT's own hints. A window manager refuses to show
// a window of fixed size fullscreen.
void fixWindowSize(int width, int height);

// True when the window manager shows the game's window fullscreen or maximised
// (_NET_WM_STATE): then the window keeps the size it is given.
bool windowFillsScreenByState();

// True when the X server gives the window of the current GLX context width x height pixels now
// (asked of the server, not told by an event).
bool windowHasSize(int width, int height);

// True when the window manager shows the game's window fullscreen (_NET_WM_STATE).
bool windowFullscreenByState();

// False when the window manager says it does not allow the game's window fullscreen as it is
// now (its _NET_WM_ALLOWED_ACTIONS, where it tells them, without _NET_WM_ACTION_FULLSCREEN).
bool windowAllowedFullscreen();

// Asks the window manager to show the window fullscreen, or to stop, as a window menu does
// (a _NET_WM_STATE request to the root window); a window it does not manage yet also says so
// in its own _NET_WM_STATE.
void askWindowFullscreen(bool fullscreen);

// The refresh rate in Hz of the monitor that shows the most of the window (XRandR's current
// mode of its CRTC); 0 when the X server tells none.
double screenRefreshHz();

// Asks the driver to swap the window's buffers at most once per refresh (GLX swap control:
// EXT, MESA or SGI); true when it offers a way to ask.
bool askSwapEveryRefresh();

// True when a window manager runs that can show a window fullscreen (_NET_SUPPORTED names
// _NET_WM_STATE_FULLSCREEN).
bool windowManagerShowsFullscreen();
