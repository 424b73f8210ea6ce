#include "app/X11Window.h"

#include "support/FreshFolder.h"
#include "support/GlWindow.h"
#include "support/TgaFiles.h"

// Before Xlib, whose macros (None, Success, ...) would clash with names in Google Test.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sets DISPLAY for one test and puts the old value back afterwards.
struct DisplayVariable {
    std::string saved;
    bool wasSet;
    explicit DisplayVariable(const char* value) {
        const char* old = std::getenv("DISPLAY");
        wasSet = old != nullptr;
        saved = wasSet ? old : "";
        if (value == nullptr) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", value, 1);
        }
    }
    ~DisplayVariable() {
        if (wasSet) {
            setenv("DISPLAY", saved.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
};

std::string reasonFor(std::vector<std::string> args) {
    args.insert(args.begin(), "zorvane");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    const std::string reason = displayUnavailableReason(static_cast<int>(args.size()), argv.data());
    releaseDisplayCheck();
    return reason;
}

// A display number that no X server here listens on.
std::string absentDisplay() {
    for (int n = 4095; n > 3000; --n) {
        if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) != 0) {
            return ":" + std::to_string(n);
        }
    }
    return ":4095";
}

TEST(X11WindowTest, DisplayReasonNamesWhatIsMissing) {
    const char* ours = std::getenv("DISPLAY");
    ASSERT_NE(ours, nullptr) << "the tests run under an X server";
    const std::string working = ours;
    const std::string absent = absentDisplay();
    // The server resets when its last client leaves and refuses connections meanwhile; this
    // connection keeps it from resetting between the checks.
    Display* keepAlive = XOpenDisplay(working.c_str());
    ASSERT_NE(keepAlive, nullptr);
    {
        DisplayVariable unset(nullptr);
        EXPECT_EQ(reasonFor({}), "no display: DISPLAY is not set, and the game needs the display "
                                 "of a desktop session");
        // GLUT's -display option stands in for DISPLAY.
        EXPECT_EQ(reasonFor({"-display", working}), "");
    }
    {
        DisplayVariable empty("");
        EXPECT_NE(reasonFor({}).find("DISPLAY is not set"), std::string::npos);
    }
    {
        DisplayVariable closed(absent.c_str());
        const std::string reason = reasonFor({});
        EXPECT_NE(reason.find("\"" + absent + "\""), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos);
        EXPECT_EQ(reasonFor({"-display", working}), "");
    }
    {
        DisplayVariable open(working.c_str());
        EXPECT_EQ(reasonFor({}), "");
        EXPECT_NE(reasonFor({"-display", absent}).find(absent), std::string::npos);
    }
    XCloseDisplay(keepAlive);
}

// Reads one 32-bit property of the window back from the X server. Xlib hands each value over
// in a long, sign-extended; the property holds only its low 32 bits.
std::vector<unsigned long> cardinals(Display* display, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i) {
                values.push_back(longs[i] & 0xFFFFFFFFul);
            }
        }
        XFree(data);
    }
    return values;
}

TEST(X11WindowTest, WindowTellsItsClassPidIconAndFixedSize) {
    ensureGlWindow();
    const std::vector<uint32_t> icon = {2, 1, 0xFF112233, 0x80445566};
    identifyWindow("zorvane", "Zorvane", icon, 1024, 768);

    // A connection of its own, as a window manager has.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window = glXGetCurrentDrawable();

    XClassHint classHint{};
    ASSERT_NE(XGetClassHint(display, window, &classHint), 0);
    EXPECT_STREQ(classHint.res_name, "zorvane");
    EXPECT_STREQ(classHint.res_class, "Zorvane");
    XFree(classHint.res_name);
    XFree(classHint.res_class);

    EXPECT_EQ(cardinals(display, window, "_NET_WM_PID"),
              std::vector<unsigned long>{static_cast<unsigned long>(getpid())});
    EXPECT_EQ(cardinals(display, window, "_NET_WM_ICON"),
              (std::vector<unsigned long>{2, 1, 0xFF112233, 0x80445566}));

    XTextProperty machine{};
    ASSERT_NE(XGetWMClientMachine(display, window, &machine), 0);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(machine.value), machine.nitems), host);
    XFree(machine.value);

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(display, window, &hints, &supplied), 0);
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, 1024);
    EXPECT_EQ(hints.min_height, 768);
    EXPECT_EQ(hints.max_width, 1024);
    EXPECT_EQ(hints.max_height, 768);
    XCloseDisplay(display);
}

// `make run` without a display says the game's own line, before it installs or builds anything.
TEST(X11WindowTest, MakeRunWithoutADisplaySaysTheGamesLineAndDoesNothing) {
    const std::string folder = freshFolder("make-run-without-display");
    const std::string build = folder + "/build"; // not made: make must make nothing
    const std::string output = folder + "/said.txt";
    const std::string command =
        "env -u DISPLAY -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C '" ZORVANE_SOURCE_DIR
        "' --no-print-directory BUILD='" +
        build + "' run >'" + output + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(readWholeFile(output),
              "zorvane: no display: DISPLAY is not set, and the game needs the display of a "
              "desktop session\n");
    EXPECT_FALSE(std::filesystem::exists(build));
}

} // namespace
