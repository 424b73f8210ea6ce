#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Remembers which picture files have become textures, so each is decoded and uploaded once.
// Only loadTgaTexture reads and fills it.
struct TextureCache {
    struct Entry {
        std::string name; // the path exactly as given to loadTgaTexture
        int32_t texture;
        bool opaque; // every pixel's alpha is 255
        int width;   // the picture's size in texels
        int height;
    };
    std::vector<Entry> entries; // oldest first; only ever appended

    // The first entry whose name equals name byte for byte, or nullptr.
    const Entry* lookup(const char* name) const;
    // The texture of the first entry named name, or -1.
    int32_t find(const char* name) const;
    void add(const char* name, int32_t texture, bool opaque, int width, int height);
};

// The process-wide cache. It lives for the whole run; its textures are never deleted.
extern TextureCache textureCache;

// Decodes a .tga picture (extension in any letter case) and uploads it as an RGBA texture,
// once per path. Returns the texture id, or 0 when the picture is unusable (wrong extension,
// unreadable, or not 32 bits once decoded). Leaves the pixel unpack alignment at 1 and the new
// texture bound.
int32_t loadTgaTexture(const char* path);

// Builds a sprite display list: the picture at path on a unit quad centred on the origin,
// upright. listId is -1 while not built and receives the new list, or stays -1 when OpenGL has
// no list to give (glGenLists returns 0); an already built list writes one diagnostic line to
// standard output and changes nothing. The list holds no colour, blending or matrix state:
// callers set that and scale the quad.
void buildSpriteList(int32_t& listId, const char* path);

// Draws a sprite: calls its list, or, when OpenGL had no list to give (listId still -1), draws
// the untextured unit quad that the list of a missing picture draws. Leaves the sprite's
// texture bound.
void drawSprite(int32_t listId);
