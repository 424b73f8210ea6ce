#include "app/Program.h"

#include "app/Callbacks.h"
#include "app/Game.h"
#include "play/World.h"

#include <GL/freeglut.h>

namespace {
constexpr const char* windowTitle = "Zorvane - Oskent, Brantleworks";
} // namespace

int runGame(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(windowWidth, windowHeight);
    glutCreateWindow(windowTitle);
    glutPositionWindow(100, 100);

    glutReshapeFunc(reshapeCallback);
    glutDisplayFunc(displayCallback);
    glutIdleFunc(idleCallback);
    glutMotionFunc(motionCallback);
    glutPassiveMotionFunc(passiveMotionCallback);
    glutMouseFunc(mouseCallback);
    glutKeyboardFunc(keyCallback);
    glutKeyboardUpFunc(keyCallback);
    glutSpecialFunc(specialKeyCallback);
    glutSpecialUpFunc(specialKeyCallback);
    glutIgnoreKeyRepeat(1);

    Game::instance()->start();
    glutMainLoop();
    return 0;
}
