#include "app/Game.h"
#include "app/Callbacks.h"
#include "app/HiddenWindow.h"
#include "app/LiveWorld.h"
#include "app/StartUp.h"
#include "play/FrameClock.h"
#include "play/GameState.h"
#include "play/WorldReset.h"
#include "play/WorldState.h"
#include "replay/Playback.h"
#include "replay/Recording.h"
#include "replay/ReplayFile.h"
#include "sound/SoundBank.h"
#include "support/GlWindow.h"
#include "support/MusicChannel.h"
#include "support/ScratchGame.h"
#include "support/ShortGame.h"
#include "view/Arena.h"
#include "view/Camera.h"
#include "view/Screen.h"

#include <GL/freeglut.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(GameTest, StartUpShowsTheTitleAndEveryFrameKeepsTheMatrixStack) {
    ensureGlWindow();
    ScratchGame game("frames");
    game.writePicture("titlescreen.tga", 0xFF0000FF, 0xFF0000FF);
    game.writePicture("instructions.tga", 0x00FF00FF, 0x00FF00FF);
    game.writePicture("gameover.tga", 0x0000FFFF, 0x0000FFFF);
    game.writePicture("background.tga", 0xFFFF00FF, 0xFFFF00FF);
    ASSERT_TRUE(game.linkFromGame("fonts/Cookies.ttf"));
    ASSERT_TRUE(game.linkFromGame("audio/backgroundmusic.mp3"));
    game.enter();

    liveWorld().gameState = Instructions;
    StartUp::instance()->forFirstFrame();
    EXPECT_EQ(liveWorld().gameState, TitleScreen);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    // The first frame needs the title alone; the rest of start-up follows it.
    Arena* arena = Arena::instance();
    EXPECT_GE(arena->titleScreenList, 0);
    EXPECT_EQ(arena->backgroundList, -1);
    EXPECT_EQ(arena->instructionsList, -1);
    EXPECT_EQ(arena->gameOverList, -1);
    EXPECT_EQ(SoundBank::instance()->device.music, nullptr);
    displayCallback();
    EXPECT_EQ(readPixel(512, 384), (Pixel{255, 0, 0, 255}));
    EXPECT_TRUE(StartUp::instance()->finished);
    EXPECT_GE(arena->backgroundList, 0);
    EXPECT_GE(arena->instructionsList, 0);
    EXPECT_GE(arena->gameOverList, 0);
    EXPECT_TRUE(arena->backgroundOpaque);
    EXPECT_NE(SoundBank::instance()->device.music, nullptr);

    // Finishing again builds nothing anew and leaves the music as it is.
    const int32_t lists[] = {arena->backgroundList, arena->instructionsList, arena->gameOverList};
    const Mix_Chunk* music = SoundBank::instance()->device.music;
    StartUp::instance()->finish();
    EXPECT_EQ(arena->backgroundList, lists[0]);
    EXPECT_EQ(arena->instructionsList, lists[1]);
    EXPECT_EQ(arena->gameOverList, lists[2]);
    EXPECT_EQ(SoundBank::instance()->device.music, music);

    struct Case {
        GameState state;
        Pixel centre;
    };
    const Case cases[] = {{TitleScreen, {255, 0, 0, 255}},
                          {Instructions, {0, 255, 0, 255}},
                          {Playing, {255, 255, 0, 255}},
                          {GameOver, {0, 0, 255, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        liveWorld().gameState = c.state;
        GLint depthBefore = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        Game::instance()->display();
        GLint depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore);
        EXPECT_EQ(readPixel(512, 384), c.centre);
    }
}

// A press that reaches the game before its first frame (queued while the window was being
// shown) finds start-up finished: the screen it leads to has its picture and the music plays.
TEST(GameTest, APressBeforeTheFirstFrameFindsStartUpFinished) {
    ensureGlWindow();
    ScratchGame game("early-press");
    game.writePicture("titlescreen.tga", 0xFF0000FF, 0xFF0000FF);
    game.writePicture("instructions.tga", 0x00FF00FF, 0x00FF00FF);
    ASSERT_TRUE(game.linkFromGame("fonts/Cookies.ttf"));
    ASSERT_TRUE(game.linkFromGame("audio/backgroundmusic.mp3"));
    game.enter();

    StartUp::instance()->forFirstFrame();
    ASSERT_FALSE(StartUp::instance()->finished);
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_DOWN, 512, 384);
    EXPECT_TRUE(StartUp::instance()->finished);
    EXPECT_EQ(liveWorld().gameState, Instructions);
    EXPECT_NE(SoundBank::instance()->device.music, nullptr);
    displayCallback();
    EXPECT_EQ(readPixel(512, 384), (Pixel{0, 255, 0, 255}));
}

// Only a frame the pacer made due steps the world; one drawn for an expose or a resize draws
// the world as it stands and leaves the clock running, so the next stepped frame takes the
// whole time since the last. A press that changes the screen starts the clock from itself: a
// still screen may have rested for minutes before it.
TEST(GameTest, OnlyAPacedFrameStepsTheWorldAndAPressRestartsTheClock) {
    ensureGlWindow();
    ScratchGame game("paced");
    ASSERT_TRUE(game.linkFromGame("fonts/Cookies.ttf"));
    game.enter();
    Game* g = Game::instance();
    StartUp::instance()->forFirstFrame();
    ASSERT_EQ(liveWorld().gameState, TitleScreen);

    g->clock.restart(0);
    const uint32_t beforePress = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_DOWN, 512, 384);
    ASSERT_EQ(liveWorld().gameState, Instructions);
    EXPECT_GE(g->clock.lastMs, beforePress);
    // A press that changes nothing leaves the clock alone.
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_UP, 512, 384);
    g->clock.restart(7);
    mouseCallback(GLUT_LEFT_BUTTON, GLUT_UP, 512, 384);
    EXPECT_EQ(g->clock.lastMs, 7u);

    liveWorld().gameState = Playing;
    g->clock.restart(static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME)) - 50);
    const uint32_t lastMs = g->clock.lastMs;
    const uint64_t before = worldStateHash(liveWorld());
    g->display(false);
    EXPECT_EQ(worldStateHash(liveWorld()), before);
    EXPECT_EQ(g->clock.lastMs, lastMs);
    g->display(true);
    EXPECT_NE(worldStateHash(liveWorld()), before);
    EXPECT_EQ(g->clock.lastMs, g->clock.nowMs);
    EXPECT_GE(g->clock.nowMs - lastMs, 50u);
}

// Every picture, the font and the music: a scratch game that starts up as the real one does.
const char* const everyGameFile[] = {
    "images/background.tga", "images/player.tga",      "images/enemy.tga",
    "images/bonus.tga",      "images/titlescreen.tga", "images/instructions.tga",
    "images/gameover.tga",   "fonts/Cookies.ttf",      "audio/backgroundmusic.mp3"};

// The whole window as drawn, row 0 at the bottom.
std::vector<uint8_t> windowPixels() {
    std::vector<uint8_t> rgba(1024 * 768 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// A recorded game being shown carries its mark: the word in the bottom strip between the ink
// meter and the score, in the game's own pictures and font. Every other pixel of the play
// field is the one a game being played shows.
TEST(GameTest, AReplayBeingShownIsMarkedInTheBottomStripAndNowhereElse) {
    ensureGlWindow();
    ScratchGame game("replay-mark");
    for (const char* path : everyGameFile) {
        ASSERT_TRUE(game.linkFromGame(path)) << path;
    }
    game.enter();
    StartUp::instance()->forFirstFrame();
    displayCallback();
    startWorld(liveWorld(), 1234);
    liveWorld().points = 1400;

    drawPlayingField(liveWorld(), false);
    const std::vector<uint8_t> played = windowPixels();
    drawPlayingField(liveWorld(), true);
    const std::vector<uint8_t> shown = windowPixels();
    drawPlayingField(liveWorld(), false);
    ASSERT_EQ(windowPixels(), played) << "the play field is not drawn the same twice";

    int left = 1024, right = -1, bottom = 768, top = -1;
    long differing = 0;
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const size_t at = 4 * (static_cast<size_t>(y) * 1024 + x);
            if (std::equal(&played[at], &played[at + 3], &shown[at])) {
                continue;
            }
            ++differing;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    // A word's worth of pixels, all inside the strip (rows 0..76), right of the ink meter's
    // frame (to column 522) and left of the score (from column 706).
    EXPECT_GT(differing, 300);
    EXPECT_GE(bottom, 0);
    EXPECT_LT(top, 77);
    EXPECT_GT(left, 530);
    EXPECT_LT(right, 700);
}

// A frame of a recorded game being shown is the play field of the replay's world with the mark;
// the live world's field without it once the show is over.
TEST(GameTest, AFrameOfARecordedGameBeingShownCarriesTheMark) {
    ensureGlWindow();
    ScratchGame game("replay-frame");
    for (const char* path : everyGameFile) {
        ASSERT_TRUE(game.linkFromGame(path)) << path;
    }
    game.enter();
    StartUp::instance()->forFirstFrame();
    displayCallback();
    playback.load(checkReplay(encodeReplay(shortGame())));
    playback.begin(nullptr);
    ASSERT_TRUE(playback.active);
    ASSERT_EQ(playback.world().gameState, Playing);

    // A frame that only draws, so the replay's world stays as it began.
    Game::instance()->display(false);
    const std::vector<uint8_t> shown = windowPixels();
    drawPlayingField(playback.world(), true);
    EXPECT_EQ(windowPixels(), shown) << "not the replay's field with its mark";
    drawPlayingField(playback.world(), false);
    EXPECT_NE(windowPixels(), shown) << "no mark on the replay's frame";

    playback.active = false;
    startWorld(liveWorld(), 1234);
    Game::instance()->display(false);
    const std::vector<uint8_t> live = windowPixels();
    drawPlayingField(liveWorld(), false);
    EXPECT_EQ(windowPixels(), live) << "the live world's frame is not its field alone";
}

// Each reading gives the step since the one before, capped after a stall; the readings are
// given, not taken, so a loaded machine cannot change the outcome.
TEST(GameTest, FrameStepComesFromTheClockAndIsCapped) {
    GameClock clock(1000);
    const FrameStep stall = clock.tick(6000);
    EXPECT_EQ(stall.ms, maxFrameStepMs);
    EXPECT_TRUE(stall.capped);
    EXPECT_EQ(clock.lastMs, 6000u);
    const FrameStep next = clock.tick(6016);
    EXPECT_EQ(next.ms, 16u);
    EXPECT_FALSE(next.capped);
    EXPECT_FLOAT_EQ(frameSeconds(next.ms), 0.016f);
}

// A frame after a stall starts from a cleared stage, as does the first play frame after the
// press that starts play; other play frames draw over the last.
TEST(GameTest, AFrameAfterAStallStartsFromAClearedStage) {
    ensureGlWindow();
    Camera* camera = Camera::instance();
    glClearColor(1, 1, 1, 1);
    clearTo(1, 0, 0);
    glClearColor(1, 1, 1, 1);
    camera->beginFrame(false);
    EXPECT_EQ(readPixel(5, 5), (Pixel{255, 0, 0, 255}));
    camera->beginFrame(true);
    EXPECT_EQ(readPixel(5, 5), white);
}

// Hidden, the game waits with its sound held; shown again, the clock restarts from that moment,
// so the next frame's step is the time since then and not the time the window was hidden.
TEST(GameTest, AWindowShownAgainRestartsTheClockFromThatMoment) {
    ensureGlWindow();
    ScratchGame game("hidden");
    ASSERT_TRUE(game.linkFromGame("audio/backgroundmusic.mp3"));
    game.enter();
    SoundBank::instance()->init();
    SoundBank::instance()->playMusic("./audio/backgroundmusic.mp3");
    ASSERT_EQ(musicPlaying(SoundBank::instance()->device), 1);

    Game* g = Game::instance();
    g->clock.restart(1000);
    HiddenWindow::instance()->hide();
    EXPECT_TRUE(HiddenWindow::instance()->hidden);
    EXPECT_EQ(musicPaused(SoundBank::instance()->device), 1);
    EXPECT_EQ(g->clock.lastMs, 1000u);

    // Shown a minute later: the next frame, 16 ms on, steps 16 ms and clears nothing.
    HiddenWindow::instance()->show(61000);
    EXPECT_FALSE(HiddenWindow::instance()->hidden);
    EXPECT_EQ(musicPaused(SoundBank::instance()->device), 0);
    EXPECT_EQ(g->clock.lastMs, 61000u);
    const FrameStep next = g->clock.tick(61016);
    EXPECT_EQ(next.ms, 16u);
    EXPECT_FALSE(next.capped);

    // A window that shows while it is shown (covered, then uncovered) keeps its clock.
    HiddenWindow::instance()->show(70000);
    EXPECT_EQ(g->clock.lastMs, 61016u);
    // Hidden twice, shown once: the same.
    HiddenWindow::instance()->hide();
    HiddenWindow::instance()->hide();
    EXPECT_EQ(musicPaused(SoundBank::instance()->device), 1);
    HiddenWindow::instance()->show(80000);
    EXPECT_EQ(g->clock.lastMs, 80000u);
    EXPECT_EQ(musicPaused(SoundBank::instance()->device), 0);
}

TEST(GameTest, AWindowNoOneCanSeeWaitsAndOneThatShowsGoesOn) {
    ensureGlWindow();
    struct Case {
        const char* name;
        int state; // GLUT's window status
        bool waits;
    };
    const Case cases[] = {
        {"iconified or unmapped", GLUT_HIDDEN, true},
        {"shown whole", GLUT_FULLY_RETAINED, false},
        {"fully covered by another window", GLUT_FULLY_COVERED, true},
        {"partly covered", GLUT_PARTIALLY_RETAINED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windowStatusCallback(c.state);
        EXPECT_EQ(HiddenWindow::instance()->hidden, c.waits);
    }
}

} // namespace
