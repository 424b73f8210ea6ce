#include "app/CommandLine.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Answer {
    std::optional<int> status;
    std::string text;
};

// Runs answerInfoOption on a command line and collects what it prints into a real file.
Answer answer(std::vector<std::string> args) {
    args.insert(args.begin(), "zorvane");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    Answer result;
    result.status = answerInfoOption(static_cast<int>(args.size()), argv.data(), out);
    std::rewind(out);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) {
        result.text.append(buffer, n);
    }
    std::fclose(out);
    return result;
}

TEST(CommandLineTest, HelpTellsUsageWhatTheGameIsAndWhereItsDataIs) {
    for (const auto& args : {std::vector<std::string>{"--help"},
                             std::vector<std::string>{"-display", ":0", "--help"}}) {
        SCOPED_TRACE(args.back());
        const Answer help = answer(args);
        ASSERT_EQ(help.status, 0);
        EXPECT_EQ(help.text.rfind("Usage: zorvane", 0), 0u) << help.text;
        EXPECT_NE(help.text.find("arcade game"), std::string::npos);
        EXPECT_NE(help.text.find("--version"), std::string::npos);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        EXPECT_NE(help.text.find(std::string("images/, fonts/ and audio/")), std::string::npos);
        EXPECT_NE(help.text.find(std::string(" ") + cwd + ".\n"), std::string::npos) << help.text;
        size_t start = 0;
        while (start < help.text.size()) {
            const size_t end = help.text.find('\n', start);
            EXPECT_LE(end - start, 80u) << help.text.substr(start, end - start);
            start = end + 1;
        }
    }
}

TEST(CommandLineTest, VersionIsOneLine) {
    const Answer version = answer({"--version"});
    ASSERT_EQ(version.status, 0);
    EXPECT_THAT(version.text, testing::MatchesRegex("zorvane [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

TEST(CommandLineTest, OtherArgumentsAreLeftToGlut) {
    for (const auto& args :
         {std::vector<std::string>{}, std::vector<std::string>{"-display", ":0"},
          std::vector<std::string>{"-sync", "-geometry", "800x600"},
          std::vector<std::string>{"-help"}, std::vector<std::string>{"--helpful"},
          std::vector<std::string>{"version"}}) {
        const Answer none = answer(args);
        EXPECT_FALSE(none.status.has_value());
        EXPECT_EQ(none.text, "");
    }
}

} // namespace
