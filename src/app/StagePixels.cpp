#include "app/StagePixels.h"

#include "play/World.h"

#include <algorithm>
#include <cmath>

namespace {
// One axis: the offset into the stage's rectangle, scaled to the stage's pixels, whole pixels
// rounded down, clamped to the stage.
int toStage(int pixel, int start, int size, int stageSize) {
    const double scaled = std::floor(static_cast<double>(pixel - start) * stageSize / size);
    return static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(stageSize)));
}
} // namespace

StagePixel windowToStage(const PixelRect& stage, int px, int py) {
    return {toStage(px, stage.x, std::max(stage.width, 1), windowWidth),
            toStage(py, stage.y, std::max(stage.height, 1), windowHeight)};
}
