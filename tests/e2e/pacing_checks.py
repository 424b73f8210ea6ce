"""End-to-end checks of when the game draws: play frames no faster than the screen refreshes,
still screens drawn once and then left alone, no frames while no one can see the window, and
F11 and Escape as the window's fullscreen commands.

The game tells each frame it draws on standard error when ZORVANE_FRAME_TRACE is set
("zorvane: frame N SCREEN stepped|redrawn"), each change of visibility ("zorvane: window
unseen", "zorvane: window seen") and the rate it paces at ("zorvane: pacing at R Hz, ...").
Every bound here is an upper one, or a wait with a deadline: a busy machine only draws fewer
frames."""

import os
import re
import subprocess
import time

from desktops import Openbox
from harness import (Game, _die_with_parent, ask_window_state, expect, log, tell_window_size,
                     wait_for)
from player import Player

TRACE = {"ZORVANE_FRAME_TRACE": "1"}
FRAME = re.compile(r"^zorvane: frame (\d+) (\w+) (stepped|redrawn)$")
PACE = re.compile(r"^zorvane: pacing at ([0-9.]+) Hz")
# Seconds a still screen must stay without a frame.
STILL_SECONDS = 3


def trace(game):
    return game.stderr().decode(errors="replace").splitlines()


def frames(game):
    """The frames drawn so far, as (screen, stepped) in order."""
    return [(m.group(2), m.group(3) == "stepped")
            for m in (FRAME.match(line) for line in trace(game)) if m]


def pace_hz(game):
    rates = [float(m.group(1)) for m in (PACE.match(line) for line in trace(game)) if m]
    expect(rates, "the game did not say the rate it paces at")
    return rates[0]


def settle(game):
    """Waits until a second passes without a frame: a screen that has just come is drawn once
    more after a resize of the window (the first one included), as soon as the first drawing of
    it is done."""
    seen = {"count": len(frames(game)), "at": time.monotonic()}

    def quiet():
        count = len(frames(game))
        if count != seen["count"]:
            seen["count"], seen["at"] = count, time.monotonic()
        return time.monotonic() - seen["at"] >= 1.0

    wait_for("a second without a frame", quiet, 30, interval=0.1)


def stays_still(game, what, seconds=STILL_SECONDS):
    """No frame is drawn for `seconds` while nothing happens to the window."""
    settle(game)
    before = len(frames(game))
    time.sleep(seconds)
    drawn = frames(game)[before:]
    expect(not drawn, "%s drew %d frames in %d s with nothing changed: %s"
           % (what, len(drawn), seconds, drawn[:5]))
    log("%s drew no frame in %d s" % (what, seconds))


def paced(game, player, what, seconds=4):
    """Over `seconds` of play, frames come, and no more of them than the screen's refreshes
    (two more for the frames either side of the measured span)."""
    hz = pace_hz(game)
    before, started = len(frames(game)), time.monotonic()
    time.sleep(seconds)
    drawn = frames(game)[before:]
    elapsed = time.monotonic() - started
    player.check_running()
    expect(drawn, "%s: no frame in %.1f s of play" % (what, elapsed))
    expect(len(drawn) <= elapsed * hz + 2, "%s: %d frames in %.2f s, over %.0f a second"
           % (what, len(drawn), elapsed, hz))
    log("%s: %d frames in %.2f s at a pace of %.0f Hz" % (what, len(drawn), elapsed, hz))


def frames_on(game, screen):
    return [f for f in frames(game) if f[0] == screen]


def still_screens(game_dir, work_dir):
    """The title, the instructions and the game-over screen are each drawn when they come and
    then never again while nothing happens; play is drawn at most once per refresh."""
    with Game(game_dir, work_dir, game_env=TRACE) as game:
        player = Player(game, game_dir)
        game.wait_for_window()
        player.wait_screen("titlescreen")
        # The title shows before its frame is told: the rest of start-up runs inside that
        # frame, which may take seconds on a busy machine.
        wait_for("the title's frame", lambda: frames_on(game, "title"), 30)
        stays_still(game, "the title")
        game.click()
        player.wait_screen("instructions", forbidden=("background", "gameover"))
        wait_for("the instructions' frame", lambda: frames_on(game, "instructions"), 10)
        # Moving the pointer over a still screen changes nothing on it.
        game.xdotool(*game.at(100, 100))
        game.xdotool(*game.at(900, 600))
        stays_still(game, "the instructions")
        player.click_into_guarded_play()
        player.wait_screen("background", forbidden=("gameover",))
        paced(game, player, "play")
        player.play_until_game_over()
        wait_for("the game-over frame", lambda: frames_on(game, "gameover"), 10)
        stays_still(game, "the game-over screen")
        # An exposed still screen is drawn again (the screen is covered and uncovered).
        before = len(frames(game))
        cover = subprocess.Popen(["xlogo", "-geometry", "300x300+150+150"], env=game.x.env(),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 preexec_fn=_die_with_parent)
        try:
            wait_for("the covering window", lambda: game._x(
                "xdotool", "search", "--onlyvisible", "--class", "xlogo", check=False).strip(), 10)
        finally:
            cover.terminate()
            cover.wait()
        wait_for("the uncovered game-over screen drawn again",
                 lambda: frames(game)[before:], 10)
        log("uncovered, the game-over screen is drawn again")
        stays_still(game, "the game-over screen, uncovered")


def unseen_draws_nothing(game_dir, work_dir):
    """Under Openbox: minimised or on another desktop the game draws no frame; shown again it
    plays on. A window partly covered by another that has the focus still plays."""
    with Game(game_dir, work_dir, desktop=Openbox(), game_env=TRACE) as game:
        player = Player(game, game_dir)
        player.start_play()
        for how, hide, show in (
                ("minimised", ["windowminimize", "--sync", game.window],
                 ["windowactivate", game.window]),
                ("on another desktop", ["set_desktop", "1"], ["set_desktop", "0"])):
            with player.unseen():
                hidden_at = len(trace(game))
                game.xdotool(*hide)
                wait_for("the game to say it is unseen (%s)" % how,
                         lambda: "zorvane: window unseen" in trace(game)[hidden_at:], 10)
                stays_still(game, "the game %s" % how)
                shown_at = len(trace(game))
                game.xdotool(*show)
                wait_for("the game to say it is seen",
                         lambda: "zorvane: window seen" in trace(game)[shown_at:], 10)
            wait_for("play frames again", lambda: any(
                stepped for _screen, stepped in frames(game)[-3:]), 10)
            rope = [(-40, 66), (-15, 66)]
            player.lay_rope(rope)
            player.wait_rope(rope)
            log("%s, the game drew nothing; shown again, it plays on" % how)

        # Another window beside, with the focus: the game is seen and goes on.
        other = subprocess.Popen(["xlogo", "-geometry", "200x200+0+0"], env=game.x.env(),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 preexec_fn=_die_with_parent)
        try:
            found = wait_for("the other window", lambda: game._x(
                "xdotool", "search", "--onlyvisible", "--class", "xlogo",
                check=False).split(), 10)
            other_window = found[0].decode()
            # A fresh guard, then it holds off: its clicks would take the focus back.
            player.guard.put_down()
            with player.unseen():
                game.xdotool("windowactivate", "--sync", other_window)
                focus = lambda: game.xdotool("getwindowfocus").decode().strip()  # noqa: E731
                expect(focus() == other_window, "the other window did not take the focus")
                paced(game, player, "another window focused beside the game", seconds=2.5)
                expect(focus() == other_window, "the focus went back to the game meanwhile")
            rope = [(15, 66), (40, 60)]
            player.lay_rope(rope)
            player.wait_rope(rope)
        finally:
            other.terminate()
            other.wait()


def guard_again(player):
    """Fresh guard ropes round the player's ball once the window has its new size: the change may
    have taken a while on a busy machine, with the game playing on meanwhile."""
    if player.guard is not None:
        player.guard.put_down()


def fixed_size(game):
    hints = game.properties("WM_NORMAL_HINTS").get("WM_NORMAL_HINTS", "")
    return "minimum size: 1024 by 768" in hints and "maximum size: 1024 by 768" in hints


def fullscreen_state(game):
    return "_NET_WM_STATE_FULLSCREEN" in game._x(
        "xprop", "-id", game.window, "_NET_WM_STATE").decode()


def fullscreen_keys(game_dir, work_dir):
    """Without a window manager: F11 moves the window over the whole screen, Escape puts it back
    at (100, 100) in its 1024 x 768, and F11 again does the same; a rope lands each time."""
    with Game(game_dir, work_dir) as game:
        player = Player(game, game_dir)
        player.start_play()
        for turn, leave in ((1, "Escape"), (2, "F11")):
            game.keys("F11")
            wait_for("the window over the screen", lambda: game.geometry() == (0, 0, 1280, 1024),
                     10)
            guard_again(player)
            rope = [(-40, 20), (-15, 20)]
            player.lay_rope(rope)
            player.wait_rope(rope)
            game.keys(leave)
            wait_for("the window back at (100, 100)",
                     lambda: game.geometry() == (100, 100, 1024, 768), 10)
            guard_again(player)
            rope = [(15, 20), (40, 20)]
            player.lay_rope(rope)
            player.wait_rope(rope)
            log("F11 shows the game fullscreen, %s brings its window back (turn %d)"
                % (leave, turn))
        # Escape in a window does nothing.
        game.keys("Escape")
        time.sleep(0.5)
        expect(game.geometry() == (100, 100, 1024, 768), "Escape moved the window")


def openbox_fullscreen_keys(game_dir, work_dir):
    """Under Openbox: F11 asks fullscreen with the fixed size dropped; Escape gives back the
    1024 x 768 window at (100, 100) of fixed size; after the desktop's own request to leave,
    F11 enters again. --fullscreen is left with Escape too."""
    with Game(game_dir, work_dir, desktop=Openbox()) as game:
        player = Player(game, game_dir)
        player.start_play()
        wait_for("the window of fixed size", lambda: fixed_size(game), 10)
        place = game.geometry()
        for turn in (1, 2):
            game.keys("F11")
            wait_for("the window fullscreen", lambda: fullscreen_state(game) and
                     game.geometry() == (0, 0, 1280, 1024), 10)
            expect(not fixed_size(game), "fullscreen, the window keeps its fixed size")
            guard_again(player)
            rope = [(-40, 20), (-15, 20)]
            player.lay_rope(rope)
            player.wait_rope(rope)
            if turn == 1:
                game.keys("Escape")
            else:
                ask_window_state(game.x.display, game.window, False, "FULLSCREEN")
            wait_for("the window back", lambda: not fullscreen_state(game) and
                     game.geometry() == place, 10)
            wait_for("the fixed size again", lambda: fixed_size(game), 10)
            guard_again(player)
            rope = [(15, 20), (40, 20)]
            player.lay_rope(rope)
            player.wait_rope(rope)
            log("F11 fullscreen, back by %s: %s x %s at (%s, %s)"
                % ("Escape" if turn == 1 else "the desktop's request", place[2], place[3],
                   place[0], place[1]))
    started_dir = os.path.join(work_dir, "started-fullscreen")
    os.makedirs(started_dir)
    with Game(game_dir, started_dir, desktop=Openbox(), args=["--fullscreen"]) as game:
        player = Player(game, game_dir)
        player.start_play()
        wait_for("the window over the screen", lambda: game.geometry() == (0, 0, 1280, 1024), 10)
        game.keys("Escape")
        wait_for("a 1024 x 768 window", lambda: game.geometry()[2:] == (1024, 768), 10)
        guard_again(player)
        rope = [(15, 66), (40, 60)]
        player.lay_rope(rope)
        player.wait_rope(rope)
        log("--fullscreen, then Escape: a 1024 x 768 window")


def size_told_early(game_dir, work_dir):
    """A window manager may tell the window its new size before it gives it (Openbox does on
    leaving fullscreen): once the size comes, play shows at it, the field drawn and a rope
    landing, not a black field behind the score. Acted here by the check itself, on a bare X
    server, with the game fullscreen at 1280 x 1024 told it is 1024 x 768."""
    with Game(game_dir, work_dir, game_env=TRACE) as game:
        player = Player(game, game_dir)
        player.start_play()
        game.keys("F11")
        wait_for("the window over the screen", lambda: game.geometry() == (0, 0, 1280, 1024), 10)
        guard_again(player)
        # While the game and the X server differ on the size, the guard's ropes would land
        # elsewhere: the guard holds off, and the next drag waits for the field drawn at the size.
        with player.unseen():
            told_at = len(trace(game))
            tell_window_size(game.x.display, game.window, 100, 100, 1024, 768)
            wait_for("the game to take the size told", lambda: "zorvane: window size 1024 x 768"
                     in trace(game)[told_at:], 10)
            # Frames drawn at the size told into the buffers of the old one.
            drawn = len(frames(game))
            wait_for("frames drawn before the resize", lambda: len(frames(game)) >= drawn + 3, 10)
            game.xdotool("windowsize", game.window, 1024, 768)
            wait_for("the window at 1024 x 768", lambda: game.geometry()[2:] == (1024, 768), 10)
        guard_again(player)
        rope = [(-40, 20), (-15, 20)]
        player.lay_rope(rope)
        player.wait_rope(rope)
        log("told 1024 x 768 before the resize, the game shows play at that size")


PACING_CHECKS = [still_screens, unseen_draws_nothing, fullscreen_keys, openbox_fullscreen_keys,
                 size_told_early]
