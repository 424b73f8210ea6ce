// zorvane_bench: what a frame, a picture and start-up cost. Runs in the game's own folder
// (build/game), with the real assets, in one hidden window that the game starts up in
// first. Takes Google Benchmark's flags, and --summary_out=PATH for a copy of the summary.
#include "BenchWindow.h"
#include "Summary.h"

#include "app/Game.h"
#include "app/LiveWorld.h"
#include "app/StartUp.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    // Our own flag goes before Google Benchmark sees the rest.
    std::string summaryPath;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* flag = "--summary_out=";
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            summaryPath = argv[i] + std::strlen(flag);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (chdir(ZORVANE_GAME_DIR) != 0) {
        std::perror(ZORVANE_GAME_DIR);
        return 1;
    }

    openBenchWindow(argc, argv);
    // Start-up as the game runs it: title picture, font, ball field, then the other pictures
    // and the sounds.
    StartUp::instance()->forFirstFrame();
    StartUp::instance()->finish();
    liveWorld().gameState = Playing;

    SummaryReporter reporter(summaryPath);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
