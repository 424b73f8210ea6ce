/*
 * Talks to the X server and the window manager beside GLUT, over two connections. Before GLUT has
 * its own, displayUnavailableReason opens one and keeps it in checkedDisplay, where
 * desktopWorkArea can use it until releaseDisplayCheck closes it. The rest take the display, and
 * mostly the window, from the current GLX context; without one they do nothing or return a fixed
 * answer. What the window manager shows or allows is read from properties. Fullscreen is only a
 * request, so its outcome has to be read back afterwards.
 */
#include "app/X11Window.h"

#include "app/X11Properties.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace {
Display* checkedDisplay = nullptr;
}

std::string displayUnavailableReason(int argc, char** argv) {
    const char* name = std::getenv("DISPLAY");
    // The last -display with a value after it wins; one at the very end of the line has no value
    // and is passed over.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) {
            name = argv[i + 1];
        }
    }
    if (name == nullptr || name[0] == '\0') {
        return ZORVANE_NO_DISPLAY_LINE;
    }
    // A second call would otherwise lose the pointer to the first connection and leave it open.
    releaseDisplayCheck();
    checkedDisplay = XOpenDisplay(name);
    if (checkedDisplay == nullptr) {
        return std::string("cannot open the display \"") + name +
               "\", and the game needs the display of a desktop session";
    }
    return "";
}

void releaseDisplayCheck() {
    if (checkedDisplay != nullptr) {
        XCloseDisplay(checkedDisplay);
        // Null makes a repeated release do nothing, and sends desktopWorkArea to the GLX
        // connection from here on.
        checkedDisplay = nullptr;
    }
}

void identifyWindow(const char* instanceName, const char* className,
                    const std::vector<uint32_t>& icon, int width, int height) {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return;
    }

    // XSetClassHint takes non-const strings but does not change them.
    std::string instance = instanceName;
    std::string name = className;
    XClassHint classHint{instance.data(), name.data()};
    XSetClassHint(display, window, &classHint);

    // A window manager trusts _NET_WM_PID only together with the host it belongs to.
    char host[256] = {};
    // One byte is held back, so the zero-filled buffer stays terminated even when the host name is
    // cut short.
    if (gethostname(host, sizeof host - 1) == 0) {
        char* hostList[] = {host};
        XTextProperty machine;
        if (XStringListToTextProperty(hostList, 1, &machine) != 0) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    // Xlib takes 32-bit property values as longs.
    const long pid = static_cast<long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    if (!icon.empty()) {
        // Each 32-bit value is widened to a long. Where a long has 64 bits, handing over the
        // uint32_t array itself would make Xlib take two values as one and read past the end.
        const std::vector<unsigned long> values(icon.begin(), icon.end());
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
    }

    // With a zero size the hints are not touched at all; fixWindowSize would take it as an order
    // to drop the smallest and largest size.
    if (width > 0 && height > 0) {
        fixWindowSize(width, height);
    }
    XFlush(display);
}

void fixWindowSize(int width, int height) {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    XSizeHints* hints = display != nullptr && window != None ? XAllocSizeHints() : nullptr;
    if (hints == nullptr) {
        return;
    }
    // Keep what GLUT asked for (its size and position hints) and set or drop the fixed size.
    long supplied = 0;
    // Read first, because XSetWMNormalHints replaces the whole property: hints that were not read
    // here would be lost.
    XGetWMNormalHints(display, window, hints, &supplied);
    if (width > 0 && height > 0) {
        // Equal smallest and largest sizes leave the window manager no other size to choose.
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
    } else {
        // Clearing the flags is enough: the min and max fields count only while their bits are
        // set.
        hints->flags &= ~(PMinSize | PMaxSize);
    }
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    XFlush(display);
}

PixelRect desktopWorkArea() {
    Display* display = checkedDisplay != nullptr ? checkedDisplay : glXGetCurrentDisplay();
    if (display == nullptr) {
        return {};
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    PixelRect area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    const std::vector<long> desktops =
        windowProperty32(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    const size_t desktop = desktops.empty() ? 0 : static_cast<size_t>(desktops[0]);
    const std::vector<long> areas = windowProperty32(display, root, "_NET_WORKAREA", XA_CARDINAL);
    // Each desktop has four values: x, y, width and height. Desktop 1 uses indices 4 to 7, so the
    // list must hold at least 8. When it is shorter, or the size is not positive, the whole screen
    // set above stays the answer.
    if (areas.size() >= 4 * (desktop + 1) && areas[4 * desktop + 2] > 0 &&
        areas[4 * desktop + 3] > 0) {
        area = {static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
                static_cast<int>(areas[4 * desktop + 2]), static_cast<int>(areas[4 * desktop + 3])};
    }
    return area;
}

namespace {
// Whether the window of the current GLX context has any of the _NET_WM_STATE states named.
bool windowHasState(std::initializer_list<const char*> names) {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return false;
    }
    for (const long state : windowProperty32(display, window, "_NET_WM_STATE", XA_ATOM)) {
        for (const char* name : names) {
            if (static_cast<Atom>(state) == XInternAtom(display, name, False)) {
                return true;
            }
        }
    }
    return false;
}
} // namespace

// Maximised in one direction is enough: any one of the three states makes this true.
bool windowFillsScreenByState() {
    return windowHasState({"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_WM_STATE_MAXIMIZED_HORZ"});
}

bool windowHasSize(int width, int height) {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        // With no window to ask, and likewise when the request below fails, the size counts as
        // right, so a false answer means that a different size was really seen.
        return true;
    }
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned shownWidth = 0;
    unsigned shownHeight = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(display, window, &root, &x, &y, &shownWidth, &shownHeight, &border, &depth) ==
        0) {
        return true;
    }
    return static_cast<int>(shownWidth) == width && static_cast<int>(shownHeight) == height;
}

bool windowFullscreenByState() {
    return windowHasState({"_NET_WM_STATE_FULLSCREEN"});
}

bool windowAllowedFullscreen() {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return true;
    }
    const std::vector<long> actions =
        windowProperty32(display, window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_ACTION_FULLSCREEN", False);
    // An empty list means that the window manager tells nothing, and that counts as allowed.
    return actions.empty() || std::find(actions.begin(), actions.end(),
                                        static_cast<long>(fullscreen)) != actions.end();
}

void askWindowFullscreen(bool fullscreen) {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return;
    }
    // The request a pager or the window's own menu sends: _NET_WM_STATE_REMOVE 0 or ADD 1, the
    // state, no second state, from a normal program (1).
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullscreen ? 1 : 0;
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;
    // Sent to the root window with both substructure masks, the event reaches the window manager,
    // which listens for them there. The game's window is only named inside the message.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // A window the window manager does not manage yet (just mapped) says it in its own
    // _NET_WM_STATE, which the window manager reads as it takes the window on.
    if (fullscreen &&
        windowProperty32(display, window, "WM_STATE", XInternAtom(display, "WM_STATE", False))
            .empty()) {
        const long state =
            static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
        // Appending keeps the states already listed in the property; replacing would wipe them.
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeAppend, reinterpret_cast<const unsigned char*>(&state), 1);
    }
    XFlush(display);
}

double screenRefreshHz() {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    int eventBase = 0;
    int errorBase = 0;
    if (display == nullptr || window == None ||
        !XRRQueryExtension(display, &eventBase, &errorBase)) {
        return 0;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = None;
    // CRTC positions are in root coordinates, so the window's corner is translated to them. The x
    // and y in the attributes relate to the parent, which may be the window manager's frame.
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
        return 0;
    }
    // The Current variant returns what the server already knows and does not probe the outputs
    // again, which can be slow.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        return 0;
    }
    // The monitor that shows the most of the window; the first lit one when none shows any.
    double rate = 0;
    // Below zero, so that a lit monitor with no overlap can still be taken. After that only a
    // larger overlap wins, and a tie stays with the earlier CRTC.
    long bestOverlap = -1;
    for (int c = 0; c < resources->ncrtc; ++c) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[c]);
        if (crtc == nullptr) {
            continue;
        }
        const XRRModeInfo* mode = nullptr;
        // A CRTC that is switched off has the mode None: the loop does not run, mode stays null
        // and the CRTC is passed over.
        for (int m = 0; m < resources->nmode && crtc->mode != None; ++m) {
            if (resources->modes[m].id == crtc->mode) {
                mode = &resources->modes[m];
            }
        }
        if (mode != nullptr && mode->hTotal > 0 && mode->vTotal > 0) {
            const long left = std::max<long>(x, crtc->x);
            const long top = std::max<long>(y, crtc->y);
            const long right = std::min<long>(x + attributes.width, crtc->x + long(crtc->width));
            const long bottom = std::min<long>(y + attributes.height, crtc->y + long(crtc->height));
            // A 1024 x 768 window at x 1800, across two 1920-wide monitors side by side and fully
            // within their height, gives 120 * 768 = 92160 on the first and 904 * 768 = 694272 on
            // the second, which wins.
            const long overlap = right > left && bottom > top ? (right - left) * (bottom - top) : 0;
            if (overlap > bestOverlap) {
                bestOverlap = overlap;
                double lines = mode->vTotal;
                if ((mode->modeFlags & RR_DoubleScan) != 0) {
                    lines *= 2;
                }
                if ((mode->modeFlags & RR_Interlace) != 0) {
                    lines /= 2;
                }
                // Pixels per second over pixels per refresh: a dot clock of 148500000 with totals
                // of 2200 x 1125 gives 60. An interlaced mode draws half the lines each time:
                // 74250000 / (2200 * 562.5) is 60 too.
                rate = static_cast<double>(mode->dotClock) / (mode->hTotal * lines);
            }
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return rate;
}

bool askSwapEveryRefresh() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == None) {
        return false;
    }
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    const auto offers = [extensions](const char* name) {
        if (extensions == nullptr) {
            return false;
        }
        const size_t length = std::strlen(name);
        for (const char* at = std::strstr(extensions, name); at != nullptr;
             at = std::strstr(at + 1, name)) {
            // The name must stand as a whole word: GLX_EXT_swap_control is also the beginning of
            // GLX_EXT_swap_control_tear, which alone would not do.
            if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) {
                return true;
            }
        }
        return false;
    };
    const auto function = [](const char* name) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    };
    // The extension list is asked before the function, because glXGetProcAddressARB can return an
    // address even for a function the driver does not support. A null address falls through to the
    // next extension.
    if (offers("GLX_EXT_swap_control")) {
        if (auto swapInterval =
                reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(function("glXSwapIntervalEXT"))) {
            // The EXT call names the drawable and returns nothing, so true here means asked, not
            // granted. The MESA and SGI calls below act on the current context and return 0 on
            // success.
            swapInterval(display, drawable, 1);
            return true;
        }
    }
    if (offers("GLX_MESA_swap_control")) {
        if (auto swapInterval =
                reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(function("glXSwapIntervalMESA"))) {
            return swapInterval(1) == 0;
        }
    }
    if (offers("GLX_SGI_swap_control")) {
        if (auto swapInterval =
                reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(function("glXSwapIntervalSGI"))) {
            return swapInterval(1) == 0;
        }
    }
    return false;
}

bool windowManagerShowsFullscreen() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) {
        return false;
    }
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Without the property the list is empty, the loop does not run and the answer is false.
    for (const long atom :
         windowProperty32(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM)) {
        if (static_cast<Atom>(atom) == fullscreen) {
            return true;
        }
    }
    return false;
}
