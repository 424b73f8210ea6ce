"""End-to-end checks of the game on real desktops (desktops.py): where its window opens, what
it shows at the sizes the desktop gives it, where a rope lands, and how little it does while
no one can see it."""

import os
import subprocess
import time

from desktops import Gnome, KWin, Openbox, PipeWire, Sway, Weston
from harness import (CheckFailed, Game, StageView, _die_with_parent, ask_window_state, black_bands,
                     cpu_seconds, decode_xwd, expect, fit_stage, log, wait_for)
from player import Player, meter_fill_units

# Most of a core while covered was the fault; a sleeping loop wakes only for X events.
COVERED_CPU_SHARE = 0.02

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
    player.draw(points)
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
    ask_window_state(game.x.display, game.window, add, *states, authority=game.x.authority)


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


def fullscreen_by_desktop(game, player, desktop):
    """Fullscreen as the desktop's window menu asks for it, over the whole screen between
    black bands; and back to the 1024 x 768 window."""
    ask_state(game, True, "FULLSCREEN")
    wait_guarded(player, "the window over the screen",
                 lambda g: g == (0, 0, desktop.width, desktop.height))
    shown_again(game, player, desktop, "fullscreen asked by the desktop", [(-40, 20), (-15, 20)])
    ask_state(game, False, "FULLSCREEN")
    wait_guarded(player, "a 1024 x 768 window", lambda g: g[2:] == (1024, 768))
    expect(on_screen(game, desktop.width, desktop.height),
           "back from fullscreen the window lies off the screen: %s" % (game.geometry(),))
    shown_again(game, player, desktop, "back from fullscreen", [(15, 20), (40, 20)])


def play_on_desktop(game_dir, work_dir, desktop, steps):
    """The game on `desktop`: its window shows on the desktop's screen at 1024 x 768 and a
    rope lands under the pointer; then each of steps(game, player, desktop) in turn."""
    try:
        with Game(game_dir, work_dir, desktop=desktop) as game:
            player = Player(game, game_dir)
            player.start_play()
            expect(game.geometry()[2:] == (1024, 768),
                   "the window is %d x %d" % game.geometry()[2:])
            expect(on_screen(game, desktop.width, desktop.height),
                   "the window lies off the screen: %s" % (game.geometry(),))
            shown_again(game, player, desktop, "opened", [(-40, 66), (-15, 66)])
            for step in steps:
                step(game, player, desktop)
            desktop.check_running()
    finally:
        desktop.stop()  # also when the game did not start


def gnome_desktop(game_dir, work_dir):
    """Under GNOME Shell through Xwayland: the window shows on the desktop's screen and a rope
    lands under the pointer."""
    play_on_desktop(game_dir, work_dir, Gnome(), [])


def kwin_desktop(game_dir, work_dir):
    """Under KWin through Xwayland: the window shows on the desktop's screen, a rope lands
    under the pointer, and so it does fullscreen as the window menu asks for it and back."""
    play_on_desktop(game_dir, work_dir, KWin(), [fullscreen_by_desktop])


def sway_desktop(game_dir, work_dir):
    """Under sway through Xwayland: the fixed-size window floats and shows on the desktop's
    screen, a rope lands under the pointer, and so it does fullscreen as the window asks
    for it and back."""
    play_on_desktop(game_dir, work_dir, Sway(), [fullscreen_by_desktop])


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
                  gnome_desktop, kwin_desktop, sway_desktop, sound_server]
