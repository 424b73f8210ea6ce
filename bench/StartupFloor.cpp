// zorvane_startup_floor: the least start-up any GLUT game of this kind pays, for the start-up
// benchmark to hold the game against. Linked against the same libraries as the game, it opens
// the same window (1024 x 768, RGBA, double-buffered, with depth), uploads one picture of the
// game's size as a texture and draws it over the window, then waits in GLUT's loop until it is
// killed. Its first frame is what the benchmark watches for. Writes time marks as the start-up
// probe does.
#include "StartMarks.h"
#include "play/World.h"

#include <GL/freeglut.h>
#include <cstdint>
#include <vector>

namespace {
constexpr int width = stageWidth;
constexpr int height = stageHeight;

GLuint texture = 0;
bool firstFrameMarked = false;

// A picture made in memory, so no file reading is counted: a gradient that is nowhere black.
void uploadPicture() {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(64 + x / 8);
            p[1] = static_cast<uint8_t>(64 + y / 8);
            p[2] = 160;
            p[3] = 255;
        }
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glutSwapBuffers();
    if (!firstFrameMarked) {
        glFinish();
        mark("first_frame");
        firstFrameMarked = true;
    }
}
} // namespace

int main(int argc, char** argv) {
    openMarkedWindow(argc, argv, "zorvane start-up floor");
    glutDisplayFunc(display);
    mark("gl_context");
    uploadPicture();
    mark("picture");
    glutMainLoop();
    return 0;
}
