// zorvane_paced_floor: the least a GLUT game of this kind pays to keep a window of the game's
// size moving, for the cost benchmark to hold the game's play against. A plain GLUT and OpenGL
// program: it opens a 1024 x 768 window, uploads one picture of that size as a texture, and
// draws it over the whole window once a refresh of the screen, paced by a GLUT timer (with a
// swap interval of 1 where the driver honours one), so between frames it sleeps in GLUT's loop.
//
// Usage: zorvane_paced_floor [RATE]   frames a second, the screen's refresh rate (60 if none)
// On SIGUSR1 it writes "frames N" to standard output, the frames drawn so far.
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {
constexpr int width = 1024;
constexpr int height = 768;

double frameMs = 1000.0 / 60;
double nextFrameMs = 0; // when the next frame is due, on GLUT's clock
volatile std::sig_atomic_t frames = 0;

// A picture made in memory, nowhere black.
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
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glEnable(GL_TEXTURE_2D);
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
    frames = frames + 1;
}

// The next frame at the next multiple of the frame time, so a late frame does not push the
// ones after it back; frames missed altogether are skipped, not caught up.
void tick(int) {
    glutPostRedisplay();
    const double now = glutGet(GLUT_ELAPSED_TIME);
    nextFrameMs += frameMs;
    if (nextFrameMs < now) {
        nextFrameMs = now + frameMs;
    }
    glutTimerFunc(static_cast<unsigned>(nextFrameMs - now), tick, 0);
}

// Only what a signal handler may call: the digits by hand, one write.
void report(int) {
    char line[32] = "frames ";
    char digits[16];
    int count = 0;
    for (long n = frames; count == 0 || n > 0; n /= 10) {
        digits[count++] = static_cast<char>('0' + n % 10);
    }
    size_t length = 7;
    while (count > 0) {
        line[length++] = digits[--count];
    }
    line[length++] = '\n';
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, line, length);
}

// Vsync where the driver offers it, as games do; under Xvfb there is none, and the timer
// alone paces the frames.
void askForSwapInterval() {
    using SwapIntervalMesa = int (*)(unsigned);
    const auto mesa = reinterpret_cast<SwapIntervalMesa>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (mesa != nullptr) {
        mesa(1);
    }
}
} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc > 1 && std::atof(argv[1]) > 0) {
        frameMs = 1000.0 / std::atof(argv[1]);
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(100, 100);
    glutCreateWindow("zorvane paced floor");
    glutDisplayFunc(display);
    askForSwapInterval();
    uploadPicture();
    std::signal(SIGUSR1, report);
    nextFrameMs = glutGet(GLUT_ELAPSED_TIME);
    tick(0);
    glutMainLoop();
    return 0;
}
