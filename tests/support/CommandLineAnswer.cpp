/*
 * Runs the command line handler inside the test process, with temporary files in place of the two
 * output streams, and reads each file back into the Answer.
 */
#include "support/CommandLineAnswer.h"

#include "app/CommandLine.h"

#include <cstdio>

namespace {

std::string readBack(std::FILE* file) {
    // The writer left the position at the end, where a read would find nothing.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

} // namespace

Answer answer(std::vector<std::string> args) {
    args.insert(args.begin(), "zorvane");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // The pointers lead into the strings of args, so args must not change from here on.
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Answer result;
    int argc = static_cast<int>(args.size());
    result.status = answerCommandLine(argc, argv.data(), out, err);
    result.out = readBack(out);
    result.err = readBack(err);
    return result;
}
