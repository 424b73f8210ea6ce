#include "view/Textures.h"

#include "files/FreshStart.h"
#include "view/TgaImage.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>
#include <strings.h>

TextureCache textureCache;

namespace {
// The textures stay in the GL context; the cache only forgets them.
const FreshStart freshCache([] { textureCache = TextureCache(); });
} // namespace

const TextureCache::Entry* TextureCache::lookup(const char* name) const {
    for (const Entry& entry : entries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

int32_t TextureCache::find(const char* name) const {
    const Entry* entry = lookup(name);
    return entry != nullptr ? entry->texture : -1;
}

void TextureCache::add(const char* name, int32_t texture, bool opaque, int width, int height) {
    entries.push_back({name, texture, opaque, width, height});
}

namespace {
bool hasTgaExtension(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr && strcasecmp(dot, ".tga") == 0;
}

// A 24-bit file has no alpha to read; its pixels all decode opaque.
bool allOpaque(const TgaImage& image) {
    if (image.pixelDepth == 24) {
        return true;
    }
    const size_t bytes = static_cast<size_t>(image.width) * image.height * 4;
    for (size_t i = 3; i < bytes; i += 4) {
        if (image.pixels[i] != 255) {
            return false;
        }
    }
    return true;
}

// The sprite's unit quad, centred on the origin, with the picture upright.
void drawUnitQuad() {
    // Texture row 0 is the picture's top row, so t = 0 goes along the top edge.
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-0.5f, -0.5f);
    glTexCoord2f(1, 1);
    glVertex2f(0.5f, -0.5f);
    glTexCoord2f(1, 0);
    glVertex2f(0.5f, 0.5f);
    glTexCoord2f(0, 0);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
}
} // namespace

int32_t loadTgaTexture(const char* path) {
    if (!hasTgaExtension(path)) {
        return 0;
    }
    const int32_t cached = textureCache.find(path);
    if (cached > 0) {
        return cached;
    }

    TgaImage image;
    if (image.load(path) == 0 || image.bits != 32) {
        return 0; // the record releases any pixels it holds
    }

    // Rows of RGBA bytes are tightly packed; the font's glyph uploads rely on this too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels);
    const bool opaque = allOpaque(image);
    image.freePixels();

    textureCache.add(path, static_cast<int32_t>(texture), opaque, image.width, image.height);
    return static_cast<int32_t>(texture);
}

void buildSpriteList(int32_t& listId, const char* path) {
    if (listId >= 0) {
        std::printf("Display list already created for %s\n", path);
        std::fflush(stdout);
        return;
    }
    // Texture 0, an unusable picture, binds the default texture: an untextured quad.
    const int32_t texture = loadTgaTexture(path);

    // 0 names no list: nothing is recorded, and the sprite stays unbuilt (see drawSprite).
    const GLuint list = glGenLists(1);
    if (list == 0) {
        return;
    }
    listId = static_cast<int32_t>(list);
    glNewList(list, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    drawUnitQuad();
    glEndList();
}

void drawSprite(int32_t listId) {
    if (listId > 0) {
        glCallList(static_cast<GLuint>(listId));
        return;
    }
    // What the list of a missing picture draws.
    glBindTexture(GL_TEXTURE_2D, 0);
    drawUnitQuad();
}
