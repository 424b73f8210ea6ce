// The main of every unit test program. Each test case starts from the state a fresh process
// has: the game's state, the working folder and the environment as the program found them, so
// a whole program passes as each case does alone (ctest runs one case per process).
#include "support/FreshFolder.h"
#include "support/FreshGameState.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

class FreshStartForEachCase : public testing::EmptyTestEventListener {
  public:
    FreshStartForEachCase() {
        char* folder = getcwd(nullptr, 0);
        startFolder = folder != nullptr ? folder : ".";
        std::free(folder);
        for (char** entry = environ; *entry != nullptr; ++entry) {
            startEnvironment.emplace_back(*entry);
        }
    }

    void OnTestStart(const testing::TestInfo&) override {
        if (chdir(startFolder.c_str()) != 0) {
            ADD_FAILURE() << "cannot go back to " << startFolder;
        }
        restoreEnvironment();
        resetGameState();
    }

  private:
    std::string startFolder;
    std::vector<std::string> startEnvironment; // NAME=value

    void restoreEnvironment() const {
        std::vector<std::string> names;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            names.push_back(variable.substr(0, variable.find('=')));
        }
        for (const std::string& name : names) {
            unsetenv(name.c_str());
        }
        for (const std::string& variable : startEnvironment) {
            const size_t equals = variable.find('=');
            setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // Sound plays through SDL's "dummy" driver, in real time into nothing, unless the caller
    // picks another driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A game that ends in a test keeps its score in a fresh folder of the program's own, never
    // in the user's own table nor in one that test programs running side by side share.
    const std::string dataHome = freshFolder("data");
    if (dataHome.empty()) {
        std::fprintf(stderr, "cannot make a scratch folder for the game's table under %s\n",
                     ZORVANE_TEST_TMP);
        return 1;
    }
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStartForEachCase);
    return RUN_ALL_TESTS();
}
