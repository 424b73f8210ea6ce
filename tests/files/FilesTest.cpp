// The file helpers on a real folder: a file written whole or not at all, folders made on the
// way, and a file set aside with its companions or, when one cannot move, left as it was.
#include "files/Files.h"
#include "support/FreshFolder.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.insert(name);
            }
        }
        closedir(dir);
    }
    return names;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Files, FolderOfIsEverythingBeforeTheLastSlash) {
    EXPECT_EQ(folderOf("/home/a/.local/share/zorvane/scores.db"), "/home/a/.local/share/zorvane");
    EXPECT_EQ(folderOf("game.zrp"), ".");
    EXPECT_EQ(folderOf("/game.zrp"), "");
}

TEST(Files, WritesAFileWholeOrNotAtAll) {
    const std::string folder = freshFolder("files-whole");
    const std::vector<uint8_t> bytes(5000, 7);
    EXPECT_EQ(writeFileWhole(folder + "/game.zrp", bytes), "");
    EXPECT_EQ(contentOf(folder + "/game.zrp"), std::string(5000, '\7'));
    struct stat st;
    ASSERT_EQ(stat((folder + "/game.zrp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // Written again, the file is replaced whole.
    EXPECT_EQ(writeFileWhole(folder + "/game.zrp", {1, 2, 3}), "");
    EXPECT_EQ(contentOf(folder + "/game.zrp"), std::string("\1\2\3"));
    // A folder that does not exist: nothing is written, one line says so.
    const std::string problem = writeFileWhole(folder + "/none/game.zrp", bytes);
    EXPECT_NE(problem.find("none/game.zrp: cannot create a temporary file"), std::string::npos)
        << problem;
    // Only the one file is left in the folder: no temporary file stays behind.
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"game.zrp"});
}

// A whole file is read up to its bound: a regular file of exactly the bound is read, one byte
// more is refused before it is read, a device that never ends is refused once it passes the
// bound, and a missing file or a folder say which call failed with the system's errno.
TEST(Files, ReadsAWholeFileUpToItsBound) {
    const std::string folder = freshFolder("files-read-whole");
    const std::string bytes(70000, '\5'); // more than one piece of the read
    write(folder + "/game.zrp", bytes);
    const WholeFile whole = readFileWhole(folder + "/game.zrp", bytes.size());
    EXPECT_EQ(whole.fault, WholeFile::Fault::None);
    EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.end()), bytes);
    struct Case {
        std::string path;
        uint64_t largest;
        WholeFile::Fault fault;
        int error;
    };
    const Case cases[] = {
        {folder + "/game.zrp", bytes.size() - 1, WholeFile::Fault::TooLarge, 0},
        {"/dev/zero", 100000, WholeFile::Fault::TooLarge, 0},
        {folder + "/none.zrp", 100000, WholeFile::Fault::CannotOpen, ENOENT},
        {folder, 100000, WholeFile::Fault::CannotRead, EISDIR},
    };
    for (const Case& c : cases) {
        const WholeFile refused = readFileWhole(c.path, c.largest);
        EXPECT_EQ(refused.fault, c.fault) << c.path;
        EXPECT_EQ(refused.error, c.error) << c.path;
        EXPECT_TRUE(refused.bytes.empty()) << c.path;
    }
}

// Only a regular file is replaced. Whatever else stands in the file's place stays as it was,
// of the same kind and with the same content, nothing is left beside it, and one line names
// what is there. /dev/full is a real device: as root, a rename would turn it into a file.
TEST(Files, WritesOverOnlyARegularFile) {
    const std::string folder = freshFolder("files-not-regular");
    write(folder + "/theirs.txt", "theirs");
    const std::string linkToFile = folder + "/link.zrp";
    ASSERT_EQ(symlink((folder + "/theirs.txt").c_str(), linkToFile.c_str()), 0);
    const std::string dangling = folder + "/dangling.zrp";
    ASSERT_EQ(symlink((folder + "/nowhere").c_str(), dangling.c_str()), 0);
    const std::string fifo = folder + "/fifo.zrp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string dir = folder + "/dir.zrp";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::set<std::string> before = namesIn(folder);

    struct Case {
        std::string path;
        const char* what;
        mode_t kind;
    };
    const Case cases[] = {
        {linkToFile, "a symbolic link", S_IFLNK},
        {dangling, "a symbolic link", S_IFLNK},
        {fifo, "a FIFO", S_IFIFO},
        {dir, "a directory", S_IFDIR},
        {"/dev/full", "a device", S_IFCHR},
        {"/dev/null", "a device", S_IFCHR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(writeFileWhole(c.path, {1, 2, 3}),
                  c.path + ": is " + c.what +
                      ", not a regular file; it is left as it is and nothing is written");
        struct stat st;
        ASSERT_EQ(lstat(c.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
    }
    EXPECT_EQ(contentOf(folder + "/theirs.txt"), "theirs");
    EXPECT_EQ(namesIn(folder), before);
    // Nothing was made beside the devices either.
    for (const std::string& name : namesIn("/dev")) {
        EXPECT_EQ(name.find("full."), std::string::npos) << name;
        EXPECT_EQ(name.find("null."), std::string::npos) << name;
    }
    // A regular file in the same folder is still replaced.
    EXPECT_EQ(writeFileWhole(folder + "/theirs.txt", {'o', 'k'}), "");
    EXPECT_EQ(contentOf(folder + "/theirs.txt"), "ok");
}

TEST(Files, MakesEveryFolderOnTheWayOrSaysWhichItCouldNot) {
    const std::string folder = freshFolder("files-folders");
    EXPECT_EQ(makeFolders(folder + "/a/b/c"), "");
    struct stat st;
    ASSERT_EQ(stat((folder + "/a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(makeFolders(folder + "/a/b/c"), ""); // already there
    write(folder + "/file", "x");
    EXPECT_EQ(makeFolders(folder + "/file/d"),
              "cannot make the folder " + folder + "/file/d: Not a directory");
    EXPECT_EQ(makeFolders(folder + "/file"),
              "cannot make the folder " + folder + "/file: Not a directory");
}

TEST(Files, SetsAFileAsideWithItsCompanions) {
    const std::string folder = freshFolder("files-aside");
    const std::string path = folder + "/scores.db";
    write(path, "table");
    write(path + "-wal", "log");
    const SetAside first = setAside(path, {"-wal", "-shm"});
    ASSERT_NE(first.movedTo, "") << first.stuck << ": " << first.why;
    EXPECT_EQ(first.movedTo.rfind(path + ".damaged-", 0), 0u) << first.movedTo;
    EXPECT_EQ(contentOf(first.movedTo), "table");
    EXPECT_EQ(contentOf(first.movedTo + "-wal"), "log");
    EXPECT_EQ(namesIn(folder).size(), 2u);
    // A second file set aside in the same second takes a name of its own.
    write(path, "again");
    const SetAside second = setAside(path, {"-wal", "-shm"});
    ASSERT_NE(second.movedTo, "");
    EXPECT_NE(second.movedTo, first.movedTo);
    EXPECT_EQ(contentOf(second.movedTo), "again");
    EXPECT_EQ(contentOf(first.movedTo), "table");
}

TEST(Files, ACompanionThatCannotMoveLeavesEverythingAsItWas) {
    const std::string folder = freshFolder("files-stuck");
    const std::string path = folder + "/scores.db";
    write(path, "table");
    write(path + "-wal", "log");
    write(path + "-shm", "index");
    // The index's new name, for each second this test may take, is a folder with something in
    // it, which no file can be renamed over: the log moves first, then the index cannot.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 30; ++t) {
        char stamp[32];
        std::tm utc{};
        gmtime_r(&t, &utc);
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        const std::string blocked = path + ".damaged-" + stamp + "-shm";
        mkdir(blocked.c_str(), 0755);
        write(blocked + "/inside", "x");
    }
    const std::set<std::string> before = namesIn(folder);
    const SetAside aside = setAside(path, {"-wal", "-shm", "-journal"});
    EXPECT_EQ(aside.movedTo, "");
    EXPECT_EQ(aside.stuck, path + "-shm");
    EXPECT_NE(aside.why, "");
    EXPECT_EQ(namesIn(folder), before);
    EXPECT_EQ(contentOf(path), "table");
    EXPECT_EQ(contentOf(path + "-wal"), "log");
    EXPECT_EQ(contentOf(path + "-shm"), "index");
}

} // namespace
