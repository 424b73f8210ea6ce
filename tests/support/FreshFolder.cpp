/*
 * Lets mkdtemp fill in the unique ending and create the folder in one step, so two callers cannot
 * get the same one.
 */
#include "support/FreshFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

std::string freshFolder(const std::string& name, ScratchPlace place) {
    std::string under = ZORVANE_TEST_TMP;
    if (place == ScratchPlace::System) {
        std::error_code error;
        under = std::filesystem::temp_directory_path(error).string();
        if (error) {
            return "";
        }
    }
    const std::string pattern = under + "/" + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp writes the ending into its argument, which must be a writable, null-terminated
    // string.
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made != nullptr ? made : "";
}
