/*
 * Fetches one property from the X server and copies it into a vector, so callers have no Xlib
 * memory to free.
 */
#include "app/X11Properties.h"

#include <X11/Xlib.h>

std::vector<long> windowProperty32(Display* display, Window window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // 1024 values cover every property the game reads (a work area per desktop among them).
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // On a different type Xlib still reports success and gives the actual type, so success
        // alone does not prove the values usable.
        if (actualType == type && format == 32) {
            const long* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}
