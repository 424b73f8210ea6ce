/*
 * Finds the folder that holds the game's data and makes it the working folder. The candidates are
 * listed in order without repeats, and the first with a data subfolder is entered. The list is
 * made before that move, because it starts from the working folder of the moment.
 */
#include "app/DataFolder.h"

#include "files/GameData.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

const char* const gameDataSubfolders[3] = {IMAGES_FOLDER, FONTS_FOLDER, AUDIO_FOLDER};

namespace {

std::string workingFolder() {
    std::string folder(4096, '\0');
    if (getcwd(folder.data(), folder.size()) == nullptr) {
        return "";
    }
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}

// The folder the running executable lies in, from the kernel's own link to it.
std::string executableFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminating null and cuts a long path without an error, so a result that
    // fills the whole buffer counts as no name.
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
        return "";
    }
    path.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    // For "/zorvane" the slash is at 0 and substr would give "", which means failure here, so the
    // root is named outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string gameDataSubfolderNames() {
    return std::string(gameDataSubfolders[0]) + "/, " + gameDataSubfolders[1] + "/ and " +
           gameDataSubfolders[2] + "/";
}

std::vector<std::string> dataFolderCandidates() {
    std::vector<std::string> candidates;
    for (const std::string& folder :
         {workingFolder(), executableFolder(), std::string(ZORVANE_INSTALLED_DATA_DIR)}) {
        // When the game is started from its own folder, the first two names are equal and the
        // folder is listed once.
        if (!folder.empty() &&
            std::find(candidates.begin(), candidates.end(), folder) == candidates.end()) {
            candidates.push_back(folder);
        }
    }
    return candidates;
}

bool holdsGameData(const std::string& folder) {
    for (const char* subfolder : gameDataSubfolders) {
        if (isFolder(folder + "/" + subfolder)) {
            return true;
        }
    }
    return false;
}

std::string firstFolderWithData(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates) {
        if (holdsGameData(folder)) {
            return folder;
        }
    }
    return "";
}

std::string enterDataFolder(const std::vector<std::string>& candidates) {
    const std::string folder = firstFolderWithData(candidates);
    if (!folder.empty()) {
        if (chdir(folder.c_str()) == 0) {
            return "";
        }
        return "cannot enter the game's data folder " + folder + ": " + std::strerror(errno);
    }
    std::string line =
        "the game's data (" + gameDataSubfolderNames() + ") is in none of these folders:";
    for (size_t i = 0; i < candidates.size(); ++i) {
        line += (i == 0 ? " " : ", ") + candidates[i];
    }
    return line;
}
