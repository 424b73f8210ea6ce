#include "app/WindowWatch.h"

// Before Xlib, whose macros (None, Success, ...) would clash with names in Google Test.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// An X server of the test's own, so that what it sets on the root window, as a window manager
// does, reaches no other test: Xvfb on a display number it picks itself.
class PrivateXServer {
  public:
    PrivateXServer() {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                   "-screen", "0", "640x480x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // Xvfb writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        if (!number.empty()) {
            name = ":" + number;
        }
    }
    ~PrivateXServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    std::string name; // "" when it did not start
  private:
    pid_t pid = -1;
};

// What the desktop does to the window, on a connection of its own, as a window manager would.
struct Desktop {
    Display* display;
    Window root;
    Window window;

    Atom atom(const char* name) { return XInternAtom(display, name, False); }
    void cardinal(Window on, const char* name, long value) {
        XChangeProperty(display, on, atom(name), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    }
    void remove(Window on, const char* name) { XDeleteProperty(display, on, atom(name)); }
    void wmState(long state) {
        const long values[2] = {state, 0};
        XChangeProperty(display, window, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values), 2);
    }
    void netWmState(std::vector<const char*> states) {
        std::vector<long> atoms;
        for (const char* state : states) {
            atoms.push_back(static_cast<long>(atom(state)));
        }
        XChangeProperty(display, window, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
    }
};

// The watch's next reading once it has heard what the desktop did, waiting for the events to
// come however busy the machine is.
bool heard(WindowWatch& watch, WindowFacts& facts) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (watch.update(facts)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(WindowWatchTest, ReadsWhatEachDesktopSaysOfTheWindow) {
    PrivateXServer server;
    ASSERT_FALSE(server.name.empty()) << "Xvfb did not start";
    Display* display = XOpenDisplay(server.name.c_str());
    ASSERT_NE(display, nullptr);
    Desktop desktop{display, DefaultRootWindow(display), 0};
    desktop.window = XCreateSimpleWindow(display, desktop.root, 0, 0, 100, 100, 0, 0, 0);
    const Window other = XCreateSimpleWindow(display, desktop.root, 200, 0, 100, 100, 0, 0, 0);
    XMapWindow(display, desktop.window);
    XMapWindow(display, other);
    XSync(display, False);

    WindowWatch watch;
    ASSERT_TRUE(watch.open(server.name.c_str(), desktop.window));
    WindowFacts facts;
    // The first reading reads at once; with nothing said since, the next reads nothing.
    ASSERT_TRUE(watch.update(facts));
    EXPECT_FALSE(facts.windowManager);
    EXPECT_FALSE(facts.iconic);
    EXPECT_EQ(facts.currentDesktop, WindowFacts::noDesktop);
    EXPECT_TRUE(windowSeen(facts));
    EXPECT_FALSE(watch.update(facts));

    struct Step {
        const char* name;
        void (*act)(Desktop&);
        bool seen;
    };
    static Window otherWindow;
    otherWindow = other;
    const Step steps[] = {
        {"a window manager comes, desktop 0 of 0",
         [](Desktop& d) {
             d.cardinal(d.window, "_NET_WM_DESKTOP", 0);
             d.cardinal(d.root, "_NET_CURRENT_DESKTOP", 0);
             const long check = static_cast<long>(d.root);
             XChangeProperty(d.display, d.root, d.atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32,
                             PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
             d.wmState(NormalState);
         },
         true},
        {"GNOME minimises: iconic and hidden, still mapped",
         [](Desktop& d) {
             d.wmState(IconicState);
             d.netWmState({"_NET_WM_STATE_HIDDEN"});
         },
         false},
        {"shown again",
         [](Desktop& d) {
             d.wmState(NormalState);
             d.netWmState({});
         },
         true},
        {"KDE shows desktop 1", [](Desktop& d) { d.cardinal(d.root, "_NET_CURRENT_DESKTOP", 1); },
         false},
        {"the window on every desktop",
         [](Desktop& d) { d.cardinal(d.window, "_NET_WM_DESKTOP", 0xFFFFFFFF); }, true},
        // Where desktops are told, a window beside the focused one is seen.
        {"back on desktop 0, another window focused",
         [](Desktop& d) {
             d.cardinal(d.window, "_NET_WM_DESKTOP", 0);
             d.cardinal(d.root, "_NET_CURRENT_DESKTOP", 0);
             XSetInputFocus(d.display, otherWindow, RevertToPointerRoot, CurrentTime);
         },
         true},
        {"sway: no desktops told, the window focused",
         [](Desktop& d) {
             d.remove(d.window, "_NET_WM_DESKTOP");
             d.remove(d.root, "_NET_CURRENT_DESKTOP");
             XSetInputFocus(d.display, d.window, RevertToPointerRoot, CurrentTime);
         },
         true},
        {"sway: another workspace, the focus gone",
         [](Desktop& d) {
             XSetInputFocus(d.display, otherWindow, RevertToPointerRoot, CurrentTime);
         },
         false},
        {"sway: back, the focus with it",
         [](Desktop& d) { XSetInputFocus(d.display, d.window, RevertToPointerRoot, CurrentTime); },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(desktop);
        XSync(display, False);
        ASSERT_TRUE(heard(watch, facts));
        EXPECT_EQ(windowSeen(facts), step.seen);
    }
    EXPECT_TRUE(facts.windowManager);
    EXPECT_TRUE(facts.everFocused);
    XCloseDisplay(display);
}

} // namespace
