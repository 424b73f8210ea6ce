/*
 * Repacks a decoded 32-bit picture into a flat icon array, size first, and returns an empty one
 * for an unusable picture.
 */
#include "app/WindowIcon.h"

#include "view/TgaImage.h"

#include <cstddef>

std::vector<uint32_t> windowIconFromPicture(const char* path) {
    TgaImage picture;
    if (picture.load(path) == 0 || picture.bits != 32 || picture.width <= 0 ||
        picture.height <= 0) {
        return {};
    }
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    std::vector<uint32_t> icon;
    icon.reserve(2 + count);
    icon.push_back(static_cast<uint32_t>(picture.width));
    icon.push_back(static_cast<uint32_t>(picture.height));
    const uint8_t* rgba = picture.pixels;
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        // Bytes come as red, green, blue, alpha: 0x11, 0x22, 0x33, 0x44 become 0x44112233.
        icon.push_back(static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
                       static_cast<uint32_t>(rgba[1]) << 8 | rgba[2]);
    }
    return icon;
}
