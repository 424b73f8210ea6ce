// zorvane_startup_probe: the game's own start-up, step by step, with a time mark after each
// step. It runs what the game's executable runs, in the same order and with the same
// callbacks (window, Game::start's steps, GLUT's loop, the first frame, then
// Game::finishStart's steps), and writes each mark on standard
// output as "name nanoseconds" on the monotonic clock as the step ends, so the start-up
// benchmark can split the time from starting the process to the first frame by phase. It
// runs until killed.
#include "app/Callbacks.h"
#include "app/Game.h"
#include "app/GameState.h"
#include "play/BallField.h"
#include "sound/SoundBank.h"
#include "text/Score.h"
#include "view/Arena.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <ctime>

namespace {
void mark(const char* name) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%s %lld\n", name, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

bool firstFrameMarked = false;
bool firstReshapeMarked = false;

void reshapeAndMark(int width, int height) {
    reshapeCallback(width, height);
    if (!firstReshapeMarked) {
        mark("first_reshape");
        firstReshapeMarked = true;
    }
}

// The first frame, then Game::finishStart step by step; later frames as the game runs them.
void displayAndMark() {
    if (firstFrameMarked) {
        displayCallback();
        return;
    }
    Game* game = Game::instance();
    game->display();
    glFinish();
    mark("first_frame");
    firstFrameMarked = true;

    game->startFinished = true;
    Arena::instance()->loadOtherPictures();
    mark("other_pictures");
    SoundBank::instance()->init();
    mark("sound_device");
    SoundBank::instance()->playMusic("./audio/backgroundmusic.mp3");
    mark("music");
}
} // namespace

int main(int argc, char** argv) {
    mark("main");
    glutInit(&argc, argv);
    mark("x_connection");
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("zorvane start-up probe");
    glutPositionWindow(100, 100);
    glutReshapeFunc(reshapeAndMark);
    glutDisplayFunc(displayAndMark);
    glutIdleFunc(idleCallback);
    mark("gl_context");

    // Game::start, step by step. The benchmark also times the real executable, so a probe that
    // no longer matches it shows as a difference between the two totals.
    Game::instance();
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glClearColor(1, 1, 1, 1);
    Arena::instance()->loadTitlePicture();
    mark("title_picture");
    Arena::instance()->setBounds(75, 50, 0, -50);
    Score::instance()->init();
    mark("font");
    ballField.init();
    gameState = TitleScreen;
    mark("ball_field");

    glutMainLoop();
    return 0;
}
