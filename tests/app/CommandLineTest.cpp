/*
 * Passes argument lists to answer() and checks the exit status and the text for standard output
 * and standard error that come back. A status without a value means that the line is left to the
 * game, which then starts. Expected version and help texts are put together from the same tables
 * and constants the game uses, so a changed score or a new option row is checked without an edit
 * here. A command line can also leave a mark outside its answer, the fullscreen request in the
 * shared gameWindow, so the test of that option sets the flag to false itself.
 */
#include "app/CommandLine.h"

#include "app/GameWindow.h"
#include "play/Arithmetic.h"
#include "play/BallField.h"
#include "play/InkMeter.h"
#include "play/RulesVersion.h"
#include "replay/BuildIdentity.h"
#include "support/CommandLineAnswer.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Keeps only the standard output; the status and standard error of --help are checked by its own
// rows in the table below.
std::string helpText() {
    return answer({"--help"}).out;
}

TEST(CommandLineTest, EachCommandLineIsAnsweredRefusedOrLeftToTheGame) {
    enum Outcome { StartsTheGame, Help, Version, Refused };
    struct Case {
        std::vector<std::string> args;
        Outcome outcome;
        // Each Refused row must set it, because a std::string is built from it and a null pointer
        // is not allowed there. The line's newline is left off, as the comparison adds it.
        const char* errorLine; // the first line on standard error when refused
    };
    // The rows also fix which argument wins. Of help and version the first one does: --help
    // --version gives the help, -sync -v -h the version. An unknown argument anywhere beats both,
    // so --help --bogus is refused.
    const Case cases[] = {
        {{}, StartsTheGame, nullptr},
        {{"-display", ":0"}, StartsTheGame, nullptr},
        {{"--fullscreen", "-display", ":0"}, StartsTheGame, nullptr},
        {{"-sync", "-geometry", "800x600"}, StartsTheGame, nullptr},
        {{"-display", ":1", "-geometry", "640x480+10+10", "-iconic", "-direct", "-indirect",
          "-gldebug", "-sync"},
         StartsTheGame,
         nullptr},
        // A value is the option's, whatever it looks like.
        {{"-display", "--help"}, StartsTheGame, nullptr},
        {{"--help"}, Help, nullptr},
        {{"-h"}, Help, nullptr},
        {{"-display", ":0", "--help"}, Help, nullptr},
        {{"--help", "--version"}, Help, nullptr},
        {{"--version"}, Version, nullptr},
        {{"-v"}, Version, nullptr},
        {{"-sync", "-v", "-h"}, Version, nullptr},
        {{"--Help"}, Refused, "zorvane: unknown option '--Help'"},
        {{"--bogus"}, Refused, "zorvane: unknown option '--bogus'"},
        {{"-help"}, Refused, "zorvane: unknown option '-help'"},
        {{"--helpful"}, Refused, "zorvane: unknown option '--helpful'"},
        {{"version"}, Refused, "zorvane: unknown option 'version'"},
        {{"-V"}, Refused, "zorvane: unknown option '-V'"},
        {{""}, Refused, "zorvane: unknown option ''"},
        // The whole line is read before anything is answered.
        {{"--help", "--bogus"}, Refused, "zorvane: unknown option '--bogus'"},
        {{"-display", ":0", "extra"}, Refused, "zorvane: unknown option 'extra'"},
        {{"-display"}, Refused, "zorvane: option '-display' needs a value (NAME)"},
        {{"-sync", "-geometry"}, Refused, "zorvane: option '-geometry' needs a value (WxH+X+Y)"},
        {{"--replay"}, Refused, "zorvane: option '--replay' needs a value (RANK|FILE)"},
        {{"--export", "1"}, Refused, "zorvane: option '--export' needs its values (RANK FILE)"},
        {{"--bogus", "--verify"}, Refused, "zorvane: unknown option '--bogus'"},
        {{"--fullscreen", "x"}, Refused, "zorvane: unknown option 'x'"},
    };
    // Taken once from the plain --help, so that the other help rows, such as -display :0 --help,
    // must give exactly the same text.
    const std::string help = helpText();
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) {
            // The brackets show where each argument begins and ends in a failure message: the
            // empty argument appears as [], while a line without arguments leaves the trace empty.
            line += " [" + arg + "]";
        }
        SCOPED_TRACE(line);
        const Answer a = answer(c.args);
        switch (c.outcome) {
        case StartsTheGame:
            EXPECT_FALSE(a.status.has_value());
            EXPECT_EQ(a.out, "");
            EXPECT_EQ(a.err, "");
            break;
        case Help:
            // An optional without a value never equals 0, so a line that was wrongly left to the
            // game fails here too.
            EXPECT_EQ(a.status, 0);
            EXPECT_EQ(a.out, help);
            EXPECT_EQ(a.err, "");
            break;
        case Version:
            EXPECT_EQ(a.status, 0);
            // What identifies the build, which decides where its replays re-run.
            EXPECT_EQ(a.out, "zorvane " + currentBuild().version + "\nrules " +
                                 std::to_string(rulesVersion) + "\narithmetic " +
                                 fingerprintText(expectedArithmetic) + "\nbuild " +
                                 currentBuild().buildId + "\n");
            // The comparison above takes the version from currentBuild() on both sides and would
            // accept any text. This one asks for three numbers and nothing else: 1.2.3 matches,
            // 1.2 and 1.2.3-x do not.
            EXPECT_THAT(currentBuild().version, testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
            EXPECT_EQ(a.err, "");
            break;
        case Refused:
            EXPECT_EQ(a.status, usageErrorStatus);
            EXPECT_EQ(a.out, "");
            // The whole of standard error is compared, so a second complaint about the same line
            // would fail.
            EXPECT_EQ(a.err, std::string(c.errorLine) +
                                 "\nUsage: zorvane [OPTION] [GLUT option]...\n"
                                 "Try 'zorvane --help' for more.\n");
            break;
        }
    }
}

TEST(CommandLineTest, FullscreenIsAskedOnlyByItsOption) {
    // Cleared first, so that the check after the first answer tells what that command line did and
    // not what was there before.
    gameWindow.fullscreenAsked = false;
    answer({"-display", ":0"});
    EXPECT_FALSE(gameWindow.fullscreenAsked);
    answer({"-sync", "--fullscreen"});
    EXPECT_TRUE(gameWindow.fullscreenAsked);
    gameWindow.fullscreenAsked = false;
}

TEST(CommandLineTest, HelpIsBuiltFromTheOptionsAndTheRulesOfPlay) {
    const std::string help = helpText();
    // With a start position of 0, rfind can match only at the very beginning, so this asks that
    // the help starts with the usage line.
    EXPECT_EQ(help.rfind("Usage: zorvane", 0), 0u) << help;
    EXPECT_NE(help.find("arcade game"), std::string::npos);
    // The numbers are the game's own.
    EXPECT_NE(help.find("scores " + std::to_string(bonusPoints) + " points"), std::string::npos)
        << help;
    // The cast drops any fraction; std::to_string of a floating-point value would print six
    // decimals, which the help is not expected to show.
    EXPECT_NE(help.find(std::to_string(static_cast<int>(inkPerEnemy)) + " units of rope"),
              std::string::npos)
        << help;
    // Every row of the option tables has its place.
    for (const GameOption& option : gameOptions()) {
        SCOPED_TRACE(option.name);
        // A row with the short name -h and the name --help is looked for as "-h, --help"; a row
        // whose short name is null is looked for by its name alone.
        std::string label = option.shortName ? std::string(option.shortName) + ", " : "";
        label += option.name;
        EXPECT_NE(help.find(label), std::string::npos) << help;
        // Looked for in one piece, so a line break put inside an option's help text would make
        // this fail.
        EXPECT_NE(help.find(option.help), std::string::npos) << help;
    }
    for (const GlutOption& option : glutOptions()) {
        SCOPED_TRACE(option.name);
        // An option that takes a value must show the value's placeholder right after its name, one
        // space between; a null argument adds nothing.
        EXPECT_NE(help.find(std::string(option.name) +
                            (option.argument ? std::string(" ") + option.argument : "")),
                  std::string::npos)
            << help;
    }
    // A file whose name is a number is told from a rank.
    EXPECT_NE(help.find("./1."), std::string::npos) << help;
    // Where the data is looked for, this folder first; and no test tool.
    char cwd[4096];
    // An assertion, not an expectation: when getcwd fails the buffer holds no usable text for the
    // search below.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_NE(help.find("images/, fonts/ and audio/"), std::string::npos);
    // The comma ends the match at the folder's full name, so a longer path that merely begins with
    // it does not count.
    EXPECT_NE(help.find(std::string(cwd) + ","), std::string::npos) << help;
    EXPECT_NE(help.find("display of a desktop session"), std::string::npos) << help;
    EXPECT_EQ(help.find("xvfb"), std::string::npos) << help;
    // Within 80 columns; a folder's name longer than that (a deep build folder) stands alone on
    // its line, unbroken.
    size_t start = 0;
    while (start < help.size()) {
        const size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        // The length is in bytes, without the newline: a line of exactly 80 passes, one of 81 must
        // be an absolute path without a space.
        if (line.size() > 80u) {
            EXPECT_EQ(line.find(' '), std::string::npos) << line;
            EXPECT_EQ(line[0], '/') << line;
        }
        // Steps over the newline. After the last one start equals help.size() and the loop ends.
        start = end + 1;
    }
}

} // namespace
