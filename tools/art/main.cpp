// zorvane_artgen FONT OUTDIR
// Paints the game's seven pictures and writes them as Targa files into OUTDIR. The build
// runs it with the game's font; every run writes the same files.
#include "BallArt.h"
#include "Screens.h"
#include "TgaWriter.h"

#include <cstdio>
#include <string>

namespace {

// The files use both Targa encodings and both row orders; the sprites carry alpha. The
// player's sprite is stored top row first because the package's icons are scaled from it by
// a tool that ignores the row-order flag.
struct Output {
    const char* name;
    TgaLayout layout; // runLength, withAlpha, topFirst
};

constexpr int spriteSize = 128;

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
    std::string dir = argv[2];
    struct Job {
        Output out;
        Canvas picture;
    };
    Job jobs[] = {
        {{"titlescreen.tga", {false, false, true}}, makeTitleScreen(font)},
        {{"instructions.tga", {true, false, true}}, makeInstructionsScreen(font)},
        {{"gameover.tga", {false, false, false}}, makeGameOverScreen(font)},
        {{"background.tga", {true, false, false}}, makePlayBackground()},
        {{"player.tga", {true, true, true}}, makeBallSprite(drawPlayerBall, spriteSize)},
        {{"enemy.tga", {false, true, true}}, makeBallSprite(drawEnemyBall, spriteSize)},
        {{"bonus.tga", {true, true, false}}, makeBallSprite(drawBonusBall, spriteSize)},
    };
    for (const Job& job : jobs) {
        std::string path = dir + "/" + job.out.name;
        if (!writeTga(path, job.picture, job.out.layout)) {
            std::fprintf(stderr, "zorvane_artgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
