#include "app/StartUp.h"

#include "app/Activity.h"
#include "app/Game.h"
#include "app/LiveWorld.h"
#include "files/FreshStart.h"
#include "files/GameData.h"
#include "play/WorldReset.h"
#include "sound/SoundBank.h"
#include "text/Score.h"
#include "view/Arena.h"
#include "view/DrawingState.h"
#include "view/PlayField.h"

#include <cstddef>

namespace {
// One step of start-up: its name for the start-up benchmark, what it does in words that finish
// "out of memory while ...", and the step itself.
struct StartStep {
    const char* name;
    const char* activity;
    void (*run)();
};

void showTitlePicture() {
    setDrawingState();
    Arena::instance()->loadTitlePicture();
}

void loadFont() {
    Score::instance()->init();
}

// The live world seeded from the clock, its balls placed, on the title screen.
void placeWorld() {
    World& world = liveWorld();
    buildBallSprites();
    startWorld(world, clockSeed());
    world.gameState = TitleScreen;
}

void loadOtherPictures() {
    Arena::instance()->loadOtherPictures();
}

void openSound() {
    SoundBank::instance()->init();
    // The world's effects sound from here on.
    liveWorld().effects = soundEffect;
}

void startMusic() {
    SoundBank::instance()->playMusic(DATA_FILE(AUDIO_FOLDER, "backgroundmusic.mp3"));
}

const StartStep firstFrameSteps[] = {
    {"title_picture", "loading the title picture", showTitlePicture},
    {"font", "loading the font", loadFont},
    {"ball_field", "setting up the playing field", placeWorld},
};

const StartStep restOfStartSteps[] = {
    {"other_pictures", "loading the pictures", loadOtherPictures},
    {"sound_device", "opening the sound device", openSound},
    {"music", "starting the music", startMusic},
};

template <size_t N> void runSteps(const StartStep (&steps)[N], StartUp::StepDone stepDone) {
    for (const StartStep& step : steps) {
        {
            const Activity doing(step.activity);
            step.run();
        }
        if (stepDone != nullptr) {
            stepDone(step.name);
        }
    }
}
} // namespace

StartUp* StartUp::instance() {
    static StartUp* startUp = new StartUp();
    static const FreshStart freshStart([] { *startUp = StartUp(); });
    return startUp;
}

void StartUp::forFirstFrame(StepDone stepDone) {
    runSteps(firstFrameSteps, stepDone);
}

void StartUp::finish(StepDone stepDone) {
    if (finished) {
        return;
    }
    finished = true;
    runSteps(restOfStartSteps, stepDone);
}
