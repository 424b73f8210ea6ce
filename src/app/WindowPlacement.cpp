/*
 * Chooses where the window opens: at the preferred spot if it fits there with its frame, otherwise
 * centred in the work area, shrunk first if the full stage is too large.
 */
#include "app/WindowPlacement.h"

#include "play/World.h"

#include <algorithm>

namespace {
constexpr int preferredX = 100;
constexpr int preferredY = 100;
constexpr int frameWidth = 2 * frameAround;
constexpr int frameHeight = frameAbove + frameAround;

bool holds(const PixelRect& area, int x, int y, int width, int height) {
    return x >= area.x && y >= area.y && x + width + frameWidth <= area.x + area.width &&
           y + height + frameHeight <= area.y + area.height;
}
} // namespace

PixelRect placeWindow(const PixelRect& workArea) {
    if (holds(workArea, preferredX, preferredY, stageWidth, stageHeight)) {
        return {preferredX, preferredY, stageWidth, stageHeight};
    }
    int width = stageWidth;
    int height = stageHeight;
    // With 805 x 700 left inside the frame, min(201, 233) = 201 units give 804 x 603.
    if (workArea.width < width + frameWidth || workArea.height < height + frameHeight) {
        // Whole units of 4 x 3 pixels keep the aspect exact.
        const int units = std::max(
            1, std::min((workArea.width - frameWidth) / 4, (workArea.height - frameHeight) / 3));
        width = 4 * units;
        height = 3 * units;
    }
    // The max keeps a window larger than the area at its top left corner, not before it.
    return {workArea.x + std::max(0, (workArea.width - width - frameWidth) / 2),
            workArea.y + std::max(0, (workArea.height - height - frameHeight) / 2), width, height};
}
