/*
 * Draws reference text and turns the window's pixels into values a test can compare. A test sets
 * its matrices, hands a drawing function to drawnImage, then compares whole images or reduces one
 * with inkBox or inkedRowBands. Both reductions look at red alone, so purely green or blue drawing
 * counts as no ink.
 */
#include "TextDrawing.h"

#include "support/GlWindow.h"

#include <GL/gl.h>

Font* gameFont() {
    ensureGlWindow();
    Font* font = Font::instance();
    if (font->textures == nullptr) {
        font->init(ZORVANE_GAME_DIR "/fonts/Cookies.ttf", 36);
    }
    return font;
}

void usePixelProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

Image drawnImage(const std::function<void()>& draw) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    Image image;
    image.width = 1024;
    image.height = 768;
    image.rgba.resize(4u * 1024u * 768u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

InkBox inkBox(const Image& image) {
    // Starts inside out, at {1024, 768, -1, -1} for a window image, so the first inked pixel sets
    // all four sides and an image without ink keeps right < left.
    InkBox box{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.red(x, y) > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
        }
    }
    return box;
}

std::vector<std::pair<int, int>> inkedRowBands(const Image& image) {
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = 0; y < image.height; ++y) {
        bool inked = false;
        for (int x = 0; x < image.width && !inked; ++x) {
            inked = image.red(x, y) > 0;
        }
        // Ink on rows 3, 4 and 9 gives {3, 4} and {9, 9}.
        if (inked && !inBand) {
            bands.push_back({y, y});
        }
        if (inked) {
            bands.back().second = y;
        }
        inBand = inked;
    }
    return bands;
}

void drawBytesDirectly(const Font* font, const std::string& bytes) {
    glPushAttrib(GL_LIST_BIT | GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glListBase(font->listBase);
    glPushMatrix();
    // Each byte b runs list listBase + b; the matrix pair drops any movement the lists leave
    // behind.
    glCallLists(static_cast<GLsizei>(bytes.size()), GL_UNSIGNED_BYTE, bytes.data());
    glPopMatrix();
    glPopAttrib();
}
