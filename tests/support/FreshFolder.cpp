#include "support/FreshFolder.h"

#include <cstdlib>
#include <vector>

std::string freshFolder(const std::string& name) {
    const std::string pattern = std::string(ZORVANE_TEST_TMP) + "/" + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made != nullptr ? made : "";
}
