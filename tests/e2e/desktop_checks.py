"""End-to-end checks of the game on real desktops (desktops.py): where its window opens, what
it shows at the sizes the desktop gives it, where a rope lands, and how little it does while
no one can see it."""

import os
import subprocess
import time

from desktops import Gnome, KWin, Openbox, PipeWire, Sway, Weston
from harness import (CheckFailed, Game, StageView, _die_with_parent, ask_window_state, black_bands,
                     cpu_seconds, decode_xwd, expect, fit_stage, log, wait_for)
from pacing_checks import TRACE, fixed_size, frames, trace
from player import Player, meter_fill_units

# Most of a core while covered was the fault; a sleeping loop wakes only for X events.
COVERED_CPU_SHARE = 0.02
# A still screen drew 109 to 310 frames a second on 1.3 to 5 cores; drawn once, what remains
# is the music being decoded and mixed, about 1 % of a core.
STILL_CPU_SHARE = 0.05

# The desktop entry, whose Icon= names the installed icon.
DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                             "packaging", "zorvane.desktop")


def frame_corner(game):
    """The window's frame's top-left corner: its own corner less _NET_FRAME_EXTENTS."""
    x, y, _w, _h = game.geometry()
    extents = game.properties("_NET_FRAME_EXTENTS").get("_NET_FRAME_EXTENTS")
    left, _right, top, _bottom = [int(v) for v in extents.split(",")] if extents else [0] * 4
    return x - left, y - top


def on_screen(game, width, height):
    """Whether the window with its frame lies wholly on a width x height screen."""
    x, y, w, h = game.geometry()
    fx, fy = frame_corner(game)
    return fx >= 0 and fy >= 0 and x + w <= width and y + h <= height


def rope_lands(player, points, what):
    """Draws a rope and waits until it shows where it was drawn, read from the screen."""
    player.lay_rope(points)
    player.wait_rope(points)
    expect(black_bands(player.game.window_screen()), "%s: the bands are not black" % what)
    log("%s: %s x %s window, the rope lands under the pointer"
        % (what, *player.game.geometry()[2:]))


def wait_size(game, what, test, timeout=15):
    return wait_for(what, lambda: test(game.geometry()), timeout)


def sleeps_unseen(game, player, how, seconds=3):
    """The game, unseen by `how`, uses almost no processor and sends only silence, measured
    over `seconds` after a second for it to hear of it. Called inside player.unseen(), so that
    the guard round the player's ball holds off meanwhile."""
    time.sleep(1)
    audio_before = len(game.audio_bytes())
    cpu_before, started = cpu_seconds(game.process.pid), time.monotonic()
    time.sleep(seconds)
    share = (cpu_seconds(game.process.pid) - cpu_before) / (time.monotonic() - started)
    held = game.audio_bytes()[audio_before:]
    player.check_running()
    expect(share < COVERED_CPU_SHARE, "%s, the game used %.1f %% of a core" % (how, share * 100))
    expect(not held.strip(b"\0"), "%s, the game sent sound, not silence" % how)
    log("%s, the game used %.1f %% of a core and sent only silence" % (how, share * 100))


def openbox_desktop(game_dir, work_dir):
    """Under Openbox: the window at (100, 100); maximise, fullscreen and back, minimise, cover
    and uncover; a rope lands under the pointer each time and the game sleeps unseen."""
    with Game(game_dir, work_dir, desktop=Openbox()) as game:
        player = Player(game, game_dir)
        player.start_play()
        wait_for("the frame at (100, 100)", lambda: frame_corner(game) == (100, 100), 10)
        expect(game.geometry()[2:] == (1024, 768), "the window is %d x %d" % game.geometry()[2:])
        rope_lands(player, [(-40, 66), (-15, 66)], "opened")

        # Openbox refuses to maximise a window of fixed size, and keeps its fullscreen at the
        # fixed size too: either way the stage is the window.
        ask_window_state(game.x.display, game.window, True, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
        time.sleep(0.5)
        rope_lands(player, [(15, 66), (40, 60)], "maximise asked")
        ask_window_state(game.x.display, game.window, False, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")

        place = game.geometry()
        ask_window_state(game.x.display, game.window, True, "FULLSCREEN")
        wait_size(game, "the window at the screen's corner", lambda g: g[:2] == (0, 0))
        rope_lands(player, [(-40, 20), (-15, 20)], "fullscreen")
        ask_window_state(game.x.display, game.window, False, "FULLSCREEN")
        wait_size(game, "the window back where it was", lambda g: g == place)
        rope_lands(player, [(15, 20), (40, 20)], "back from fullscreen")

        with player.unseen():
            game.xdotool("windowminimize", "--sync", game.window)
            sleeps_unseen(game, player, "minimised")
            game.xdotool("windowactivate", game.window)
            wait_for("the window shown again", lambda: game.window.encode() in game._x(
                "xdotool", "search", "--onlyvisible", "--name", "Zorvane", check=False).split(),
                10)
        rope_lands(player, [(-40, 66), (-15, 66)], "shown again")

        # Another window over the whole screen: the game's is fully covered.
        with player.unseen():
            cover = subprocess.Popen(["xlogo", "-geometry", "1280x1024+0+0"], env=game.x.env(),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=_die_with_parent)
            try:
                wait_for("the covering window", lambda: game._x(
                    "xdotool", "search", "--onlyvisible", "--class", "xlogo",
                    check=False).strip(), 10)
                sleeps_unseen(game, player, "covered")
            finally:
                cover.terminate()
                cover.wait()
            wait_for("the game's window uncovered", lambda: not game._x(
                "xdotool", "search", "--onlyvisible", "--class", "xlogo", check=False).strip(), 10)
        rope_lands(player, [(15, 66), (40, 60)], "uncovered")


def openbox_fullscreen(game_dir, work_dir):
    """--fullscreen under Openbox: the stage fills the screen's width between black bands, a
    rope lands under the pointer; leaving fullscreen puts a 1024 x 768 window at (100, 100)."""
    with Game(game_dir, work_dir, desktop=Openbox(), args=["--fullscreen"]) as game:
        player = Player(game, game_dir)
        player.start_play()
        wait_size(game, "the window over the screen", lambda g: g == (0, 0, 1280, 1024))
        rope_lands(player, [(-40, 66), (-15, 66)], "--fullscreen")
        ask_window_state(game.x.display, game.window, False, "FULLSCREEN")
        wait_size(game, "a 1024 x 768 window", lambda g: g[2:] == (1024, 768))
        wait_for("the frame at (100, 100)", lambda: frame_corner(game) == (100, 100), 10)
        rope_lands(player, [(15, 66), (40, 60)], "left fullscreen")


def small_screen(game_dir, work_dir):
    """On a 1366 x 768 laptop screen under Openbox: the window opens as large as fits, 4:3,
    wholly on the screen, and a rope lands under the pointer on the scaled stage."""
    with Game(game_dir, work_dir, desktop=Openbox("1366x768")) as game:
        player = Player(game, game_dir)
        player.start_play()
        _x, _y, width, height = game.geometry()
        expect(width * 3 == height * 4 and 900 <= width < 1024,
               "the window is %d x %d, not the largest 4:3 that fits" % (width, height))
        expect(on_screen(game, 1366, 768), "the window lies off the screen: %s, frame at %s"
               % (game.geometry(), frame_corner(game)))
        expect(fit_stage(width, height)[2:] == (width, height), "the stage leaves bands")
        log("the window opens at %d x %d, wholly on the screen" % (width, height))
        rope_lands(player, [(-40, 66), (-15, 66)], "small screen")
        # The bottom strip is on the screen: the ink meter's fill is read back from it.
        expect(meter_fill_units(player.screen()) > 1, "no ink shows in the meter")
        log("the ink meter shows at the bottom of the window")


def weston_desktop(game_dir, work_dir):
    """Under Weston through Xwayland: fullscreen gives 1280 x 1024 and maximise most of the
    screen, the stage letterboxed between black bands with ropes under the pointer; back,
    1024 x 768 on the screen."""
    with Game(game_dir, work_dir, desktop=Weston()) as game:
        player = Player(game, game_dir)
        player.start_play()
        expect(game.geometry()[2:] == (1024, 768), "the window is %d x %d" % game.geometry()[2:])
        rope_lands(player, [(-40, 66), (-15, 66)], "opened")
        for turn in (1, 2):
            ask_window_state(game.x.display, game.window, True, "FULLSCREEN")
            wait_size(game, "the window over the screen", lambda g: g == (0, 0, 1280, 1024))
            rope_lands(player, [(-40, 20), (-15, 20)], "fullscreen, turn %d" % turn)
            ask_window_state(game.x.display, game.window, False, "FULLSCREEN")
            wait_size(game, "a 1024 x 768 window", lambda g: g[2:] == (1024, 768))
            expect(on_screen(game, 1280, 1024), "back from fullscreen the window lies off the "
                   "screen: %s" % (game.geometry(),))
            rope_lands(player, [(15, 20), (40, 20)], "back from fullscreen, turn %d" % turn)
        # Weston maximises even a window of fixed size: the stage is letterboxed in it.
        ask_window_state(game.x.display, game.window, True, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
        wait_size(game, "a maximised window", lambda g: g[2] > 1024)
        rope_lands(player, [(-40, 66), (-15, 66)], "maximised")
        ask_window_state(game.x.display, game.window, False, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
        wait_size(game, "a 1024 x 768 window", lambda g: g[2:] == (1024, 768))
        rope_lands(player, [(15, 66), (40, 60)], "unmaximised")


# The desktops most players run, each nested on an Xvfb and running the game through its
# Xwayland. What a player sees is the desktop's own screen, read back from that Xvfb.


def desktop_screen(desktop):
    """The desktop's whole screen as the player sees it."""
    result = subprocess.run(["xwd", "-silent", "-root"], env=desktop.host.env(),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    expect(result.returncode == 0, "xwd of the desktop failed: %s" % result.stderr.decode())
    return decode_xwd(result.stdout)


def seen_on_desktop(game, player, desktop):
    """The game's screen that the desktop shows where the window stands, named as the player
    names the window's own (None for anything else there)."""
    player.check_running()
    x, y, width, height = game.geometry()
    sx, sy, sw, sh = fit_stage(width, height)
    return player.classify(StageView(desktop_screen(desktop), (x + sx, y + sy, sw, sh)))


def wait_guarded(player, what, test, timeout=20):
    """Waits until test(the window's geometry) holds, as long as the game runs: a desktop may
    take its time on a busy machine (the guard round the player's ball keeps itself up)."""
    def probe():
        player.check_running()
        return test(player.game.geometry())

    return wait_for(what, probe, timeout)


def ask_state(game, add, *states):
    ask_window_state(game.x.display, game.window, add, *states,
                     authority=getattr(game.x, "authority", None))


def shown_again(game, player, desktop, what, marker):
    """After `what`: the desktop shows the play field where the window is, and a rope lands
    under the pointer."""
    seen = []

    def play_field_seen():
        seen[:] = [seen_on_desktop(game, player, desktop)]
        return seen[0] == "background"

    try:
        wait_for("%s: the desktop to show the play field" % what, play_field_seen, 20)
    except CheckFailed as failure:
        raise CheckFailed("%s; it shows %s there" % (failure, seen[0] or "no screen of the game"))
    rope_lands(player, marker, what)


def still_title(game, player, desktop, seconds=3, tries=4):
    """The title, seen on the desktop, is drawn once and then left alone: no frame and almost
    no processor for `seconds` while nothing happens. A desktop still placing the window on a
    busy machine may expose it once more, and the game rightly draws it again: up to `tries`
    spans are watched for one without a frame (a game drawing on and on never has one)."""
    wait_for("the desktop to show the title",
             lambda: seen_on_desktop(game, player, desktop) == "titlescreen", 30)
    for _ in range(tries):
        before = len(frames(game))
        cpu_before, started = cpu_seconds(game.process.pid), time.monotonic()
        time.sleep(seconds)
        share = (cpu_seconds(game.process.pid) - cpu_before) / (time.monotonic() - started)
        drawn = frames(game)[before:]
        if not drawn:
            break
    expect(not drawn, "the still title drew %d frames in %d s, %d times running"
           % (len(drawn), seconds, tries))
    expect(share < STILL_CPU_SHARE, "on the still title the game used %.1f %% of a core"
           % (share * 100))
    log("the still title drew no frame in %d s and used %.1f %% of a core"
        % (seconds, share * 100))


def fullscreen_shown(game, player, desktop, how, screen):
    """Fullscreen by `how`: the window over the whole screen, and the desktop shows `screen`
    there, between black bands."""
    wait_guarded(player, "%s: the window over the screen" % how,
                 lambda g: g == (0, 0, desktop.width, desktop.height))
    wait_for("%s: the desktop to show the %s fullscreen" % (how, screen),
             lambda: seen_on_desktop(game, player, desktop) == screen, 20)
    shown = desktop_screen(desktop)
    if not black_bands(shown):
        path = os.path.join(game.work_dir, "desktop.ppm")
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (shown.width, shown.height) + shown.rgb)
        raise CheckFailed("%s: the bands are not black (the desktop's screen: %s)" % (how, path))
    log("%s: the %s over the %d x %d screen between black bands"
        % (how, screen, desktop.width, desktop.height))


def windowed_shown(game, player, desktop, how, place, screen):
    """Out of fullscreen by `how`: the 1024 x 768 window of fixed size again where it was, and
    the desktop shows `screen` in it."""
    wait_guarded(player, "%s: the window back where it was, %s" % (how, place),
                 lambda g: g == place)
    wait_for("%s: the window of fixed size again" % how, lambda: fixed_size(game), 15)
    wait_for("%s: the desktop to show the %s in the window" % (how, screen),
             lambda: seen_on_desktop(game, player, desktop) == screen, 20)
    log("%s: the %s in the 1024 x 768 window of fixed size at (%d, %d)"
        % (how, screen, place[0], place[1]))


def fullscreen_keys(game, player, desktop):
    """On the still instructions: F11 into fullscreen and out by Escape, by F11 and by the
    desktop's own request, each time back to the 1024 x 768 window of fixed size where it
    was."""
    place = game.geometry()
    for leave in ("Escape", "F11", "the desktop's request"):
        game.keys("F11")
        fullscreen_shown(game, player, desktop, "F11", "instructions")
        if leave == "the desktop's request":
            ask_state(game, False, "FULLSCREEN")
        else:
            game.keys(leave)
        windowed_shown(game, player, desktop, "left by %s" % leave, place, "instructions")


def asked_by_desktop(game, add):
    ask_state(game, add, "FULLSCREEN")


def play_from_fullscreen(game, player, desktop, how, enter, leave):
    """Play begun fullscreen: entered by enter() on the still instructions, play started there;
    the desktop shows the field scaled and a rope lands under the pointer on it. Then out by
    leave() to the 1024 x 768 window where it was, and a rope lands there. (One change of size
    in play: while the game draws at its new size the guard cannot lay its ropes.)"""
    place = game.geometry()
    enter()
    fullscreen_shown(game, player, desktop, how, "instructions")
    player.click_into_guarded_play()
    player.wait_screen("background", forbidden=("gameover",))
    shown_again(game, player, desktop, "play begun fullscreen", [(-40, 20), (-15, 20)])
    leave()
    wait_guarded(player, "the window back where it was, %s" % (place,), lambda g: g == place)
    wait_for("the window of fixed size again", lambda: fixed_size(game), 15)
    shown_again(game, player, desktop, "back in the window", [(-40, 66), (-15, 66)])


def hides(game, player, desktop, how, hide, show):
    """Hidden by hide(), as `how` says: the desktop's screen no longer shows the game, the
    game says it is unseen, draws no frame, uses almost no processor and sends only silence;
    shown by show(), it says it is seen again and play goes on under the pointer."""
    with player.unseen():
        told = len(trace(game))
        hide()
        wait_for("%s: the game gone from the desktop's screen" % how,
                 lambda: seen_on_desktop(game, player, desktop) is None, 15)
        wait_for("%s: the game to say it is unseen" % how,
                 lambda: "zorvane: window unseen" in trace(game)[told:], 15)
        drawn = len(frames(game))
        sleeps_unseen(game, player, how)
        expect(len(frames(game)) == drawn, "%s, the game drew %d frames"
               % (how, len(frames(game)) - drawn))
        told = len(trace(game))
        show()
        wait_for("%s: the game to say it is seen again" % how,
                 lambda: "zorvane: window seen" in trace(game)[told:], 15)
    shown_again(game, player, desktop, how + ", shown again", [(15, 66), (40, 60)])


def play_on_desktop(game_dir, work_dir, desktop, steps, enter, leave):
    """The game on `desktop`: its 1024 x 768 window on the screen; the still title costs
    nothing; F11 and Escape on the still instructions (fullscreen_keys); play begun fullscreen
    as `enter` says and left as `leave` says (play_from_fullscreen); then each of steps(game,
    player, desktop) in turn."""
    try:
        with Game(game_dir, work_dir, desktop=desktop, game_env=TRACE) as game:
            player = Player(game, game_dir)
            game.wait_for_window()
            expect(game.geometry()[2:] == (1024, 768),
                   "the window is %d x %d" % game.geometry()[2:])
            expect(on_screen(game, desktop.width, desktop.height),
                   "the window lies off the screen: %s" % (game.geometry(),))
            still_title(game, player, desktop)
            game.click()
            player.wait_screen("instructions", forbidden=("background", "gameover"))
            fullscreen_keys(game, player, desktop)
            play_from_fullscreen(game, player, desktop, enter[0],
                                 lambda: enter[1](game), lambda: leave(game))
            for step in steps:
                step(game, player, desktop)
            desktop.check_running()
    finally:
        desktop.stop()  # also when the game did not start


def gnome_desktop(game_dir, work_dir):
    """Under GNOME Shell through Xwayland: the still title costs nothing; F11 into fullscreen
    and out by Escape, F11 and the desktop's request; play begun fullscreen by F11, a rope
    under the pointer, Escape back to the window, a rope there; minimised (Super+H) and on
    another workspace (Super+Page Down) the game sleeps, and shown again plays on."""
    def minimise(game, player, desktop):
        hides(game, player, desktop, "minimised with Super+H",
              lambda: desktop.host_keys("super+h"),
              lambda: game.xdotool("windowactivate", game.window))

    def workspace(game, player, desktop):
        hides(game, player, desktop, "on another workspace (Super+Page Down)",
              lambda: desktop.host_keys("super+Page_Down"),
              lambda: desktop.host_keys("super+Page_Up"))

    play_on_desktop(game_dir, work_dir, Gnome(), [minimise, workspace],
                    ("F11", lambda game: game.keys("F11")), lambda game: game.keys("Escape"))


def kwin_desktop(game_dir, work_dir):
    """Under KWin through Xwayland: the still title costs nothing; F11 into fullscreen and
    out by Escape, F11 and the desktop's request; play begun fullscreen as the window menu
    asks, a rope under the pointer, back to the window as it asks, a rope there; minimised and
    on another virtual desktop the game sleeps, and shown again plays on."""
    def minimise(game, player, desktop):
        hides(game, player, desktop, "minimised",
              lambda: game.xdotool("windowminimize", "--sync", game.window),
              lambda: game.xdotool("windowactivate", game.window))

    def desktop_two(game, player, desktop):
        hides(game, player, desktop, "on another virtual desktop",
              lambda: game.xdotool("set_desktop", "1"),
              lambda: game.xdotool("set_desktop", "0"))

    play_on_desktop(game_dir, work_dir, KWin(), [minimise, desktop_two],
                    ("the window menu", lambda game: asked_by_desktop(game, True)),
                    lambda game: asked_by_desktop(game, False))


def shows(game, player, desktop):
    """The game's screen that the player sees in the window: on the desktop's own screen where
    the desktop is nested on a screen of its own, else in the window."""
    if hasattr(desktop, "host"):
        return seen_on_desktop(game, player, desktop)
    return player.classify(player.screen())


def started_fullscreen(game_dir, work_dir, desktop, ways=("Escape", "the desktop's request")):
    """`--fullscreen` on `desktop`: the title over the whole screen between black bands, the
    fixed size dropped; left by Escape, the 1024 x 768 window of fixed size on the screen
    (never the size the desktop would give a window of its own choosing, as sway's tiles);
    then for each further way out in `ways`, F11 fullscreen again and out that way, the same
    window again."""
    os.makedirs(work_dir, exist_ok=True)
    try:
        with Game(game_dir, work_dir, desktop=desktop, game_env=TRACE,
                  args=["--fullscreen"]) as game:
            player = Player(game, game_dir)
            game.wait_for_window()

            def fullscreen(how):
                if hasattr(desktop, "host"):
                    fullscreen_shown(game, player, desktop, how, "titlescreen")
                    return
                wait_guarded(player, "%s: the window over the screen" % how,
                             lambda g: g == (0, 0, desktop.width, desktop.height))
                player.wait_screen("titlescreen")
                expect(black_bands(game.window_screen()), "%s: the bands are not black" % how)
                log("%s: the title over the %d x %d screen between black bands"
                    % (how, desktop.width, desktop.height))

            fullscreen("--fullscreen")
            wait_for("--fullscreen: the fixed size dropped", lambda: not fixed_size(game), 15)
            leaves = {"Escape": lambda: game.keys("Escape"),
                      "the desktop's request": lambda: ask_state(game, False, "FULLSCREEN")}
            for turn, how in enumerate(ways):
                if turn > 0:
                    game.keys("F11")
                    fullscreen("F11")
                leaves[how]()
                wait_guarded(player, "left by %s: a 1024 x 768 window" % how,
                             lambda g: g[2:] == (1024, 768))
                wait_for("left by %s: the window of fixed size again" % how,
                         lambda: fixed_size(game), 15)
                expect(on_screen(game, desktop.width, desktop.height),
                       "left by %s the window lies off the screen: %s" % (how, game.geometry()))
                wait_for("left by %s: the title in the window" % how,
                         lambda: shows(game, player, desktop) == "titlescreen", 20)
                log("left by %s: the title in the 1024 x 768 window of fixed size at (%d, %d)"
                    % ((how,) + game.geometry()[:2]))
            if hasattr(desktop, "check_running"):
                desktop.check_running()
    finally:
        desktop.stop()  # also when the game did not start


def fullscreen_start(game_dir, work_dir):
    """Started with --fullscreen under GNOME, KWin and Weston, each through Xwayland: the
    title fullscreen; left by Escape (and, but on Weston, by the desktop's own request), the
    1024 x 768 window of fixed size (started_fullscreen; sway's is part of sway_desktop, Openbox's of
    openbox_fullscreen)."""
    for desktop in (Gnome, KWin, Weston):
        log("under %s:" % desktop.__name__)
        # Weston puts a window 32 pixels further up and left each time it leaves fullscreen
        # (also for its own requests alone), so the second time the window lay half off the
        # screen: it is left once.
        started_fullscreen(game_dir, os.path.join(work_dir, desktop.__name__.lower()),
                           desktop(), ways=("Escape",) if desktop is Weston else
                           ("Escape", "the desktop's request"))


def sway_desktop(game_dir, work_dir):
    """Under sway through Xwayland: started with --fullscreen and left, the floating
    1024 x 768 window of fixed size (started_fullscreen); started as a window, the fixed-size
    window floats; the still title costs nothing; F11 into fullscreen and out by Escape, F11 and the desktop's request, each time
    back to the floating 1024 x 768 window; play begun fullscreen as a window asks, a rope
    under the pointer, back to the window so, a rope there; on another workspace and in the
    scratchpad the game sleeps, and shown again plays on."""
    def workspace(game, player, desktop):
        hides(game, player, desktop, "on another workspace",
              lambda: desktop.swaymsg("workspace", "2"),
              lambda: desktop.swaymsg("workspace", "1"))

    def scratchpad(game, player, desktop):
        hides(game, player, desktop, "in the scratchpad",
              lambda: desktop.swaymsg("[title=\"^Zorvane\"]", "move", "scratchpad"),
              lambda: desktop.swaymsg("[title=\"^Zorvane\"]", "scratchpad", "show"))

    started_fullscreen(game_dir, os.path.join(work_dir, "fullscreen"), Sway())
    play_on_desktop(game_dir, work_dir, Sway(), [workspace, scratchpad],
                    ("the window's request", lambda game: asked_by_desktop(game, True)),
                    lambda game: asked_by_desktop(game, False))


def sink_inputs(server):
    """The streams playing into the sound server: a list of {property: value}."""
    streams = []
    for line in server.pactl("list", "sink-inputs").splitlines():
        line = line.strip()
        if line.startswith("Sink Input #"):
            streams.append({})
        elif " = " in line and streams:
            key, _, value = line.partition(" = ")
            streams[-1][key] = value.strip('"')
    return streams


def sink_hears_sound(server, seconds=2.0):
    """Whether what reaches the speakers' sink (read from its monitor) holds sound."""
    record = subprocess.Popen(["parec", "--raw", "--format=s16le", "--channels=2",
                               "--latency-msec=50", "-d", server.SINK + ".monitor"],
                              env=server.env(),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              preexec_fn=_die_with_parent)
    time.sleep(seconds)
    record.terminate()
    data = record.communicate(timeout=10)[0]
    return len(data) > 0 and data.strip(b"\0") != b""


def sound_server(game_dir, work_dir):
    """Under a PipeWire server: the game's stream is named "Zorvane", says what plays, carries
    the installed icon's name, and its sound reaches the speakers, with SDL's own choice of
    driver (PulseAudio's protocol) and with its pipewire driver."""
    with open(DESKTOP_ENTRY, encoding="utf-8") as f:
        icon = [line.strip().split("=", 1)[1] for line in f if line.startswith("Icon=")][0]
    server = PipeWire()
    try:
        for driver in ("", "pipewire"):
            label = "SDL's %s driver" % (driver or "default")
            run_dir = os.path.join(work_dir, driver or "default")
            os.makedirs(run_dir)
            with Game(game_dir, run_dir, audio=driver, game_env={
                    name: server.env()[name]
                    for name in ("XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS")}) as game:
                game.wait_for_window()
                # The server is the check's own: the game's is its one stream.
                streams = wait_for("the game's stream", lambda: sink_inputs(server), 20)
                expect(len(streams) == 1, "%s: %d streams play" % (label, len(streams)))
                stream = streams[0]
                expect(stream.get("application.name") == "Zorvane",
                       "%s: the stream's application is %r" % (label, stream.get(
                           "application.name")))
                expect(stream.get("media.name") == "Music and effects",
                       "%s: the stream is named %r" % (label, stream.get("media.name")))
                expect(stream.get("application.icon_name") == icon,
                       "%s: the stream's icon is %r, the installed icon %r"
                       % (label, stream.get("application.icon_name"), icon))
                log("%s: the mixer shows \"Zorvane\", \"Music and effects\", icon %s"
                    % (label, icon))
                wait_for("sound at the speakers' sink", lambda: sink_hears_sound(server), 20)
                log("%s: the music reaches the speakers' sink" % label)
    finally:
        server.stop()


DESKTOP_CHECKS = [openbox_desktop, openbox_fullscreen, small_screen, weston_desktop,
                  gnome_desktop, kwin_desktop, sway_desktop, fullscreen_start, sound_server]
