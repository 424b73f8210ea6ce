/*
 * Collects the running program's identity once, on the first call to currentBuild, and returns
 * that same object afterwards. The build id comes from the program's own headers in memory:
 * dl_iterate_phdr calls findBuildId, which walks the notes and writes the id as hex through its
 * out pointer.
 */
#include "replay/BuildIdentity.h"

#include "play/Arithmetic.h"
#include "play/RulesVersion.h"

#include <cstring>
#include <elf.h>
#include <link.h>

namespace {
std::string hex(const uint8_t* bytes, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        // The high four bits come first, so the byte 0x3f becomes "3f".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

size_t alignedNote(size_t n) {
    // Rounds up to a multiple of 4, the padding of a note's name and descriptor: 5 becomes 8, 4
    // stays 4.
    return (n + 3) & ~static_cast<size_t>(3);
}

// The main program is the first object dl_iterate_phdr reports; its PT_NOTE segments hold the
// GNU build-id note the linker wrote.
int findBuildId(dl_phdr_info* info, size_t, void* out) {
    std::string& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) {
            continue;
        }
        const auto* at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + segment.p_vaddr);
        const uint8_t* end = at + segment.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const uint8_t* name = at + sizeof note;
            const uint8_t* desc = name + alignedNote(note.n_namesz);
            // A note that would run past its segment ends the walk there; the next segment is
            // still searched.
            if (desc + note.n_descsz > end) {
                break;
            }
            // The name's size of 4 counts the zero that ends "GNU".
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                id = hex(desc, note.n_descsz);
                return 1;
            }
            at = desc + alignedNote(note.n_descsz);
        }
    }
    return 1; // only the main program counts
}
} // namespace

const BuildIdentity& currentBuild() {
    static const BuildIdentity build = [] {
        BuildIdentity identity;
        identity.version = ZORVANE_VERSION;
        identity.rules = rulesVersion;
        identity.arithmetic = arithmeticFingerprint();
        // Set before the search, because findBuildId writes only when it finds a note.
        identity.buildId = "none";
        dl_iterate_phdr(findBuildId, &identity.buildId);
        return identity;
    }();
    return build;
}
