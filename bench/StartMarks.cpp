/*
 * Prints named clock readings as start-up proceeds, the first before GLUT is initialised, so
 * connecting to the X server falls between two marks.
 */
#include "StartMarks.h"

#include "play/World.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <ctime>

void mark(const char* name) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%s %lld\n", name, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // Output to a pipe is buffered, and a killed program would lose whatever was still unflushed.
    std::fflush(stdout);
}

void openMarkedWindow(int& argc, char** argv, const char* title) {
    mark("main");
    glutInit(&argc, argv);
    mark("x_connection");
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(stageWidth, stageHeight);
    glutCreateWindow(title);
    glutPositionWindow(100, 100);
}
