// Where the game finds its pictures, font and sounds: the working folder first, then the
// folder of the executable, then the installed data folder; the real binary started from
// folders without its data.
#include "app/DataFolder.h"
#include "support/FreshFolder.h"
#include "support/GameRun.h"
#include "support/TgaFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Gives an empty string when getcwd fails, for instance when the path does not fit the buffer.
std::string workingFolder() {
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";
}

// A folder holding the given subfolders.
std::string folderWith(const char* name, const std::vector<std::string>& subfolders) {
    const std::string folder = freshFolder(name);
    for (const std::string& subfolder : subfolders) {
        // Makes one level only, so a nested subfolder would need its parent earlier in the list. A
        // failure throws and ends the test instead of leaving a folder short of what its case
        // needs.
        std::filesystem::create_directory(folder + "/" + subfolder);
    }
    return folder;
}

TEST(DataFolder, TheFirstFolderHoldingAnyOfTheDataFoldersIsChosen) {
    const std::string empty = folderWith("empty", {});
    const std::string fontsOnly = folderWith("fonts-only", {"fonts"});
    const std::string whole = folderWith("whole", {"images", "fonts", "audio"});
    const std::string missing = empty + "/not-there";
    // A file named like a data folder is not one.
    const std::string fileNotFolder = folderWith("file", {});
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before any search.
    std::ofstream(fileNotFolder + "/images") << "not a folder\n";

    struct Case {
        const char* name;
        std::vector<std::string> candidates;
        std::string chosen;
    };
    // Order decides, not completeness: in the fourth row fontsOnly is chosen although whole, with
    // all three subfolders, comes after it. An empty result stands for no folder found.
    const Case cases[] = {
        {"none at all", {}, ""},
        {"only folders without data", {empty, missing, fileNotFolder}, ""},
        {"the first one with data", {whole, fontsOnly}, whole},
        {"a partial data folder still counts", {empty, fontsOnly, whole}, fontsOnly},
        {"after a folder that does not exist", {missing, whole}, whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstFolderWithData(c.candidates), c.chosen);
    }
}

TEST(DataFolder, EnteringMakesTheChosenFolderTheWorkingFolderOrNamesEveryFolderTried) {
    // Entering a folder changes the working folder of the whole test process, so the starting one
    // is remembered and restored at the end.
    const std::string start = workingFolder();
    const std::string empty = folderWith("empty", {});
    const std::string other = folderWith("other", {});
    const std::string whole = folderWith("whole", {"images", "fonts", "audio"});

    // The returned text is the error message, and empty on success. A failed search must also
    // leave the working folder as it was, which the next check confirms.
    EXPECT_EQ(enterDataFolder({empty, other}),
              "the game's data (images/, fonts/ and audio/) is in none of these folders: " + empty +
                  ", " + other);
    EXPECT_EQ(workingFolder(), start);

    EXPECT_EQ(enterDataFolder({empty, whole}), "");
    // getcwd reports an absolute path with symbolic links resolved, so this equality needs
    // freshFolder to give its path in that form.
    EXPECT_EQ(workingFolder(), whole);
    ASSERT_EQ(chdir(start.c_str()), 0);
}

TEST(DataFolder, TheWorkingFolderComesFirstThenTheExecutablesThenTheInstalledOne) {
    const std::vector<std::string> candidates = dataFolderCandidates();
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), workingFolder());
    EXPECT_EQ(candidates.back(), ZORVANE_INSTALLED_DATA_DIR);
    // The link leads to the running test program, not to the game, so the folder expected here is
    // the test's own. Cutting at the last slash leaves no slash at the end: /a/b/test gives /a/b.
    const std::string executable = std::filesystem::canonical("/proc/self/exe").string();
    const std::string executableFolder = executable.substr(0, executable.rfind('/'));
    // Searched for anywhere in the list, because its place is certain only when the test runs from
    // some other folder, as below.
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), executableFolder), candidates.end());

    // From another folder the executable's folder stands second.
    const std::string start = workingFolder();
    const std::string elsewhere = freshFolder("elsewhere");
    ASSERT_EQ(chdir(elsewhere.c_str()), 0);
    const std::vector<std::string> fromElsewhere = dataFolderCandidates();
    // Goes back before the comparison, so a mismatch cannot leave later tests in the other folder.
    ASSERT_EQ(chdir(start.c_str()), 0);
    EXPECT_EQ(fromElsewhere,
              (std::vector<std::string>{elsewhere, executableFolder, ZORVANE_INSTALLED_DATA_DIR}));
}

// Starts `binary` from `folder` under the test's X display and waits for its window; the game is
// then stopped. status 0: the window showed; otherwise the game ended first (its status is
// then the xdotool search's, which gave up when the game was gone) or was still windowless.
GameRun startGame(const std::string& binary, const std::string& folder, const std::string& work) {
    // The shell changes folder first, so binary and work must be absolute paths; the single quotes
    // allow spaces in them but not a single quote. The loop looks for a visible window up to 600
    // times with 0.1 s between, a minute of pauses at most. kill -0 sends no signal and only asks
    // whether the process is still there, which ends the loop early when the game has quit. The
    // final wait lets the game finish before its standard error is read.
    const std::string command =
        "cd '" + folder + "' && { SDL_AUDIODRIVER=dummy '" + binary + "' >'" + work +
        "/stdout.txt' 2>'" + work +
        "/stderr.txt' </dev/null & game=$!; "
        "found=1; for i in $(seq 600); do "
        "  if xdotool search --onlyvisible --pid $game >/dev/null 2>&1; then found=0; break; fi; "
        "  kill -0 $game 2>/dev/null || break; sleep 0.1; done; "
        "kill $game 2>/dev/null; wait $game; echo $? >'" +
        work + "/game-status.txt'; exit $found; }";
    GameRun run;
    // std::system gives a wait status, not the plain exit code: found=1 arrives as 256 on Linux.
    // Zero still means success, and callers compare with nothing else.
    run.status = std::system(command.c_str());
    run.err = readWholeFile(work + "/stderr.txt");
    return run;
}

TEST(DataFolder, TheRealGameStartedFromTheRepositoryRootFindsItsData) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
    const std::string work = freshFolder("from-root");
    const GameRun run = startGame(ZORVANE_GAME_DIR "/zorvane", ZORVANE_SOURCE_DIR, work);
    EXPECT_EQ(run.status, 0) << "no window; the game said: " << run.err;
    EXPECT_EQ(run.err, "");
}

TEST(DataFolder, TheRealGameWithNoDataAnywhereSaysWhichFoldersItTried) {
    const std::string work = freshFolder("no-data");
    const std::string lonely = freshFolder("lonely-binary");
    // The executable's own folder is one of the places searched, so the game is copied alone into
    // a folder without data.
    std::filesystem::copy_file(ZORVANE_GAME_DIR "/zorvane", lonely + "/zorvane");
    const std::string installed = ZORVANE_INSTALLED_DATA_DIR;
    // The installed folder's path is fixed when the test is built and cannot be pointed elsewhere;
    // where it exists, the game may find data there and the failure expected below would not come.
    if (std::filesystem::exists(installed)) {
        GTEST_SKIP() << "the game is installed on this machine: " << installed;
    }
    const GameRun run = runGame(work, "", 60, lonely + "/zorvane");
    // WEXITSTATUS has a meaning only after a normal exit, so a game ended by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.out, "");
    // The folders must appear in the order they are tried: the working folder, the executable's,
    // the installed one.
    EXPECT_EQ(run.err, "zorvane: the game's data (images/, fonts/ and audio/) is in none of these "
                       "folders: " +
                           work + ", " + lonely + ", " + installed + "\n");
}

} // namespace
