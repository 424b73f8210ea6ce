// libFuzzer entry for the Targa reader. The reader takes a path, so each input is written to an
// in-memory file (memfd) and read back through /proc/self/fd, with no disk in the way.
//
// Every input is checked against what its header promises: a picture the reader must refuse
// (unknown type or depth, a negative size, a byte count past INT32_MAX) has to fail and allocate
// nothing, and one it accepts has to come back whole. Accepted pictures over largestFuzzedBytes
// are left out: they take the very same paths as small ones, but filling a buffer of up to 2 GiB
// costs seconds, which would starve the search. The unit tests read the largest legal sizes;
// the game's full-screen pictures (3 MiB decoded) seed the search but run only once mutated
// to a smaller size.
// Runs set -malloc_limit_mb=2, so any allocation of 2 MiB or more is a finding: an oversized
// claim that slipped past the reader's checks shows at once.
#include "view/TgaImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int64_t largestFuzzedBytes = int64_t{1} << 20; // runs use -malloc_limit_mb=2

struct MemoryFile {
    int fd = -1;
    std::string path;

    MemoryFile() {
        fd = memfd_create("tga-input", 0);
        if (fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path = "/proc/self/fd/" + std::to_string(fd);
    }

    void fill(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
            std::perror("writing the input");
            std::abort();
        }
    }
};

// What the header asks for, worked out independently of the reader. Bytes past the end of the
// input count as 255, as they do for the reader.
struct Claim {
    bool acceptable = false;
    int64_t byteCount = 0;
};

Claim claimOf(const uint8_t* data, size_t size) {
    auto at = [&](size_t i) -> int { return i < size ? data[i] : 255; };
    const int type = at(2);
    const int depth = at(16);
    const int16_t width = static_cast<int16_t>(at(12) | at(13) << 8);
    const int16_t height = static_cast<int16_t>(at(14) | at(15) << 8);
    const bool knownKind = (type == 2 || type == 3 || (type == 10 && depth != 8)) &&
                           (depth == 8 || depth == 24 || depth == 32);
    Claim claim;
    claim.byteCount = int64_t{width} * height * (depth == 8 ? 1 : 4);
    claim.acceptable = knownKind && width >= 0 && height >= 0 && claim.byteCount <= INT32_MAX;
    return claim;
}

// Stops the run with a report when the reader breaks one of its promises.
void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "TgaImage broke a promise: %s\n", what);
        std::abort();
    }
}

// Reads of the pixels go here, so the compiler keeps them.
volatile uint8_t sink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Claim claim = claimOf(data, size);
    if (claim.acceptable && claim.byteCount > largestFuzzedBytes) {
        return -1; // not run, and not kept in the corpus
    }
    static MemoryFile file;
    file.fill(data, size);

    TgaImage image;
    const int32_t result = image.load(file.path.c_str());
    if (!claim.acceptable) {
        require(result == 0, "a picture the reader cannot take is refused");
        require(image.pixels == nullptr, "a refused picture holds no pixels");
        require(image.width == 0 && image.height == 0 && image.bits == 0,
                "a refused picture leaves the size alone");
        return 0;
    }
    require(result == -1, "a picture of a supported kind and size is read");
    require(image.width == image.fileWidth && image.height == image.fileHeight,
            "the size is the header's");
    require(image.bits == (image.pixelDepth == 8 ? 8 : 32), "the depth is 8, or 32 for colour");
    require(image.pixels != nullptr, "a read picture holds a buffer");

    // Touch the first and last byte of each row so AddressSanitizer sees a buffer that is too
    // small; reading every byte would only slow the search.
    const int64_t rowBytes = int64_t{image.width} * (image.bits / 8);
    for (int64_t row = 0; rowBytes > 0 && row < image.height; ++row) {
        sink = image.pixels[row * rowBytes];
        sink = image.pixels[row * rowBytes + rowBytes - 1];
    }
    // A second load into a record that holds pixels must keep them.
    uint8_t* held = image.pixels;
    require(image.load(file.path.c_str()) == -1 && image.pixels == held,
            "a record holding pixels reads nothing");
    require(image.freePixels() == -1 && image.pixels == nullptr, "freePixels releases");
    return 0;
}
