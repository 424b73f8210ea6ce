/*
 * Steps from Awaited through LastFrame to Settled, one frame at a time, restarting at each resize.
 */
#include "app/ResizedBuffers.h"

void ResizedBuffers::resized(uint32_t nowMs) {
    state = Awaited;
    resizedMs = nowMs;
}

bool ResizedBuffers::frameStarts(bool serverHasSize, uint32_t nowMs) {
    switch (state) {
    case Settled:
        return false;
    case Awaited:
        // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps.
        if (serverHasSize) {
            state = LastFrame;
        } else if (nowMs - resizedMs >= givesUpAfterMs) {
            state = Settled;
        }
        return true;
    case LastFrame:
        state = Settled;
        return true;
    }
    return false;
}
