#include "app/X11Window.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
Display* checkedDisplay = nullptr;
}

std::string displayUnavailableReason(int argc, char** argv) {
    const char* name = std::getenv("DISPLAY");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) {
            name = argv[i + 1];
        }
    }
    if (name == nullptr || name[0] == '\0') {
        return ZORVANE_NO_DISPLAY_LINE;
    }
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
        const std::vector<unsigned long> values(icon.begin(), icon.end());
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
    }

    // Keep what GLUT asked for (its size and position hints) and add the fixed size.
    XSizeHints* hints = width > 0 && height > 0 ? XAllocSizeHints() : nullptr;
    if (hints != nullptr) {
        long supplied = 0;
        XGetWMNormalHints(display, window, hints, &supplied);
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }
    XFlush(display);
}

namespace {
// A 32-bit property of `window` as the list of its values; empty when it is missing.
std::vector<long> cardinals(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (actualType == type && format == 32) {
            const long* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}
} // namespace

PixelRect desktopWorkArea() {
    Display* display = checkedDisplay != nullptr ? checkedDisplay : glXGetCurrentDisplay();
    if (display == nullptr) {
        return {};
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    PixelRect area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    const std::vector<long> desktops =
        cardinals(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    const size_t desktop = desktops.empty() ? 0 : static_cast<size_t>(desktops[0]);
    const std::vector<long> areas = cardinals(display, root, "_NET_WORKAREA", XA_CARDINAL);
    if (areas.size() >= 4 * (desktop + 1) && areas[4 * desktop + 2] > 0 &&
        areas[4 * desktop + 3] > 0) {
        area = {static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
                static_cast<int>(areas[4 * desktop + 2]), static_cast<int>(areas[4 * desktop + 3])};
    }
    return area;
}

bool windowFillsScreenByState() {
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) {
        return false;
    }
    const Atom filling[] = {XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False),
                            XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                            XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
    for (const long state : cardinals(display, window, "_NET_WM_STATE", XA_ATOM)) {
        for (const Atom atom : filling) {
            if (static_cast<Atom>(state) == atom) {
                return true;
            }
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
    for (const long atom :
         cardinals(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM)) {
        if (static_cast<Atom>(atom) == fullscreen) {
            return true;
        }
    }
    return false;
}
