#include "view/Stage.h"

#include "play/World.h"

#include <algorithm>
#include <cmath>

PixelRect fitStage(int width, int height) {
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    // The scale the narrower side allows; the other side follows from the 4:3 aspect.
    const double scale =
        std::min(static_cast<double>(w) / windowWidth, static_cast<double>(h) / windowHeight);
    PixelRect stage;
    stage.width = std::clamp(static_cast<int>(std::lround(windowWidth * scale)), 1, w);
    stage.height = std::clamp(static_cast<int>(std::lround(windowHeight * scale)), 1, h);
    stage.x = (w - stage.width) / 2;
    stage.y = (h - stage.height) / 2;
    return stage;
}
