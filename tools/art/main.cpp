// zorvane_artgen FONT OUTDIR
// Paints the game's seven pictures, the ones src/view/Pictures.def lists, and writes them as
// Targa files under their names there into OUTDIR. The build runs it with the game's font;
// every run writes the same files.
#include "BallArt.h"
#include "Screens.h"
#include "TgaWriter.h"
#include "view/Pictures.h"

#include <cstdio>
#include <string>

namespace {

constexpr int spriteSize = 128;

// How each picture is stored (runLength, withAlpha, topFirst). The files use both Targa
// encodings and both row orders; the sprites carry alpha. The player's sprite is stored top row
// first because the package's icons are scaled from it by a tool that ignores the row-order
// flag. Every picture of the list has a case here and in paint: a new one without them does not
// compile.
TgaLayout layoutOf(Picture picture) {
    switch (picture) {
    case Picture::TitleScreen:
        return {false, false, true};
    case Picture::Instructions:
        return {true, false, true};
    case Picture::GameOver:
        return {false, false, false};
    case Picture::Background:
        return {true, false, false};
    case Picture::Player:
        return {true, true, true};
    case Picture::Enemy:
        return {false, true, true};
    case Picture::Bonus:
        return {true, true, false};
    }
    return {};
}

Canvas paint(Picture picture, TextFont& font) {
    switch (picture) {
    case Picture::TitleScreen:
        return makeTitleScreen(font);
    case Picture::Instructions:
        return makeInstructionsScreen(font);
    case Picture::GameOver:
        return makeGameOverScreen(font);
    case Picture::Background:
        return makePlayBackground();
    case Picture::Player:
        return makeBallSprite(drawPlayerBall, spriteSize);
    case Picture::Enemy:
        return makeBallSprite(drawEnemyBall, spriteSize);
    case Picture::Bonus:
        return makeBallSprite(drawBonusBall, spriteSize);
    }
    return Canvas(0, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf OUTDIR\n", argv[0]);
        return 2;
    }
    TextFont font;
    if (!font.open(argv[1])) {
        std::fprintf(stderr, "zorvane_artgen: cannot open font %s\n", argv[1]);
        return 1;
    }
    const std::string dir = argv[2];
    for (int id = 0; id < pictureCount; ++id) {
        const Picture picture = static_cast<Picture>(id);
        const std::string path = dir + "/" + pictureFiles[id];
        if (!writeTga(path, paint(picture, font), layoutOf(picture))) {
            std::fprintf(stderr, "zorvane_artgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
