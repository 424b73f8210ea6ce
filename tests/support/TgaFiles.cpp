/*
 * Assembles Targa images in memory and moves whole files to and from disk. A fixture starts with
 * header(), chains add, repeat, bgr or bgra to append its data in file order, and passes the bytes
 * to writeScratchFile, whose returned path can be given to a loader or to readWholeFile.
 */
#include "support/TgaFiles.h"
#include "support/FreshFolder.h"

#include <fstream>
#include <sstream>

TgaBytes TgaBytes::header(uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                          bool topRowFirst, uint8_t idLength, uint8_t colourMapType,
                          uint16_t colourMapLength, uint8_t colourMapDepth) {
    TgaBytes t;
    // Two-byte fields go low byte first: a width of 300 (0x012C) is stored as 0x2C, 0x01.
    t.bytes = {idLength,
               colourMapType,
               type,
               0,
               0,
               static_cast<uint8_t>(colourMapLength & 0xFF),
               static_cast<uint8_t>(colourMapLength >> 8),
               colourMapDepth,
               0,
               0,
               0,
               0,
               static_cast<uint8_t>(width & 0xFF),
               static_cast<uint8_t>(width >> 8),
               static_cast<uint8_t>(height & 0xFF),
               static_cast<uint8_t>(height >> 8),
               depth,
               static_cast<uint8_t>(topRowFirst ? 0x20 : 0x00)};
    return t;
}

TgaBytes& TgaBytes::add(std::initializer_list<uint8_t> more) {
    // Returning the object itself lets calls be chained.
    bytes.insert(bytes.end(), more);
    return *this;
}

TgaBytes& TgaBytes::repeat(uint8_t value, size_t count) {
    bytes.insert(bytes.end(), count, value);
    return *this;
}

TgaBytes& TgaBytes::bgr(uint8_t r, uint8_t g, uint8_t b) {
    return add({b, g, r});
}

TgaBytes& TgaBytes::bgra(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return add({b, g, r, a});
}

std::string writeScratchFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    // One folder for the program's scratch files: a file written again under its name is
    // written over.
    static const std::string folder = freshFolder("scratch-files");
    const std::string path = folder + "/" + name;
    // Binary mode keeps the bytes unchanged, and trunc drops a longer earlier content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An unopened file yields no characters, so text stays empty.
    text << in.rdbuf();
    return text.str();
}
