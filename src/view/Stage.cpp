#include "view/Stage.h"

#include "play/World.h"

#include <algorithm>
#include <cmath>

PixelRect fitStage(int width, int height) {
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    // The scale the narrower side allows; the other side follows from the 4:3 aspect.
    const double scale =
        std::min(static_cast<double>(w) / stageWidth, static_cast<double>(h) / stageHeight);
    PixelRect stage;
    stage.width = std::clamp(static_cast<int>(std::lround(stageWidth * scale)), 1, w);
    stage.height = std::clamp(static_cast<int>(std::lround(stageHeight * scale)), 1, h);
    stage.x = (w - stage.width) / 2;
    stage.y = (h - stage.height) / 2;
    return stage;
}

namespace {
// One axis: the offset into the stage's rectangle, scaled to the stage's pixels, whole pixels
// rounded down. Far outside the window the result is held within int's range before the clamp
// to the stage.
int toStage(int pixel, int start, int size, int stageSize) {
    const double scaled = std::floor(static_cast<double>(pixel - start) * stageSize / size);
    return static_cast<int>(std::clamp(scaled, -1.0, stageSize + 1.0));
}
} // namespace

StagePixel windowToStage(const PixelRect& stage, int px, int py) {
    return clampToStage(toStage(px, stage.x, std::max(stage.width, 1), stageWidth),
                        toStage(py, stage.y, std::max(stage.height, 1), stageHeight));
}
