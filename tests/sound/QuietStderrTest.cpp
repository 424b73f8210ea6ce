// While SDL looks for an audio device, standard error points at /dev/null and is put back
// afterwards. With no file descriptor left to keep the real one aside, standard error must stay
// where it is, not be lost to /dev/null for the rest of the run.
#include "AudioFixtures.h"
#include "sound/SoundBank.h"
#include "support/TgaFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Takes every free file descriptor but `spare` under a low limit, and gives them back.
struct DescriptorsTaken {
    rlimit before{};
    std::vector<int> taken;
    int lastErrno = 0;

    explicit DescriptorsTaken(int spare) {
        getrlimit(RLIMIT_NOFILE, &before);
        rlimit low = before;
        low.rlim_cur = 256; // a short count to fill
        setrlimit(RLIMIT_NOFILE, &low);
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                lastErrno = errno;
                break;
            }
            taken.push_back(fd);
        }
        for (int i = 0; i < spare && !taken.empty(); ++i) {
            ::close(taken.back());
            taken.pop_back();
        }
    }
    ~DescriptorsTaken() {
        for (int fd : taken) {
            ::close(fd);
        }
        setrlimit(RLIMIT_NOFILE, &before);
    }
};

TEST(QuietStderr, StandardErrorStaysWhereItWasWhenNoDescriptorIsLeftToSaveIt) {
    const std::string folder = freshFolder("quiet-stderr");
    ASSERT_EQ(chdir(folder.c_str()), 0); // no audio files: only the device is opened
    const std::string logPath = folder + "/stderr.txt";

    // Standard error goes to a file of ours for the whole test.
    std::fflush(stderr);
    const int original = ::dup(STDERR_FILENO);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(original, 0);
    ASSERT_GE(log, 0);
    ASSERT_EQ(::dup2(log, STDERR_FILENO), STDERR_FILENO);
    ::close(log);

    {
        // One descriptor spare: enough for /dev/null, none for the copy of standard error.
        DescriptorsTaken exhausted(1);
        ASSERT_EQ(exhausted.lastErrno, EMFILE);
        SoundBank::instance()->init();
    }
    std::fputs("standard error still works\n", stderr);
    std::fflush(stderr);

    ::dup2(original, STDERR_FILENO);
    ::close(original);
    EXPECT_NE(readWholeFile(logPath).find("standard error still works\n"), std::string::npos)
        << "what reached the file: " << readWholeFile(logPath);
}

} // namespace
