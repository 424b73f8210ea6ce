/*
 * Pairs each pause of the sound with one resume, the hidden flag turning repeated calls into
 * no-ops.
 */
#include "app/HiddenWindow.h"

#include "app/Game.h"
#include "files/FreshStart.h"
#include "sound/SoundBank.h"

HiddenWindow* HiddenWindow::instance() {
    static HiddenWindow* window = new HiddenWindow();
    static const FreshStart freshStart([] { *window = HiddenWindow(); });
    return window;
}

void HiddenWindow::hide() {
    if (hidden) {
        return;
    }
    hidden = true;
    SoundBank::instance()->pause();
}

void HiddenWindow::show(uint32_t shownMs) {
    if (!hidden) {
        return;
    }
    hidden = false;
    // Without this the next step would be measured from a reading taken before the window was
    // hidden.
    Game::instance()->clock.restart(shownMs);
    SoundBank::instance()->resume();
}
