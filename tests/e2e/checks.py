#!/usr/bin/env python3
"""End-to-end checks of the zorvane binary, played through a private X server.

Usage: checks.py CHECK GAME_DIR WORK_DIR
       checks.py --list     (the names of the checks, for CMake)

Each check starts the game from GAME_DIR (or from a scratch copy of it under WORK_DIR), plays
it with xdotool and judges the pixels that xwd reads back. Exit status 0 means it passed.
"""

import os
import re
import shutil
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import (PIXELS_PER_UNIT, WHITE, CheckFailed, Game, black_bands,  # noqa: E402
                     close_window, cpu_seconds, expect, log, mean_difference, read_tga, scratch_game_dir, to_pixel, wait_for,
                     white_fraction)
from player import (FIELD_BOTTOM_PX, PLAYER_X, PLAYER_Y, Player,  # noqa: E402
                    band_coverage, band_height, count_enemies, pink_coverage,
                    white_squares)
from score import FINAL_BOX, HUD_BOX, ScoreReader, check_pen  # noqa: E402
import desktop_checks  # noqa: E402
import pacing_checks  # noqa: E402
import sound_checks  # noqa: E402

# Keys a player might try; none plays. F11 is the window's fullscreen command (the check
# fullscreen_keys); Escape, which leaves fullscreen, does nothing in a window.
SOME_KEYS = ("a", "z", "space", "Return", "Escape", "BackSpace", "F1", "F12", "Up", "Left",
             "q", "ctrl+c")

# The game's sound effect files, from the list the game itself is built from.
SOUND_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                          "src", "play", "SoundEffects.def")
with open(SOUND_LIST, encoding="utf-8") as sound_list:
    EFFECT_FILES = re.findall(r'^SOUND_EFFECT\(\w+, "([^"]+)"\)', sound_list.read(),
                              re.MULTILINE)

# The game's pictures, named by file without ".tga", from the list the game itself is built from.
PICTURE_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                            "src", "view", "Pictures.def")
with open(PICTURE_LIST, encoding="utf-8") as picture_list:
    PICTURES = [os.path.splitext(f)[0] for f in
                re.findall(r'^PICTURE\(\w+, "([^"]+)"\)', picture_list.read(), re.MULTILINE)]

CHECKS = {}


def check(fn):
    CHECKS[fn.__name__] = fn
    return fn


# ---------------------------------------------------------------------------------------------


@check
def screens(game_dir, work_dir):
    """Title first, keys change nothing, presses lead into play, resizes are undone."""
    with Game(game_dir, work_dir) as game:
        player = Player(game, game_dir)
        game.wait_for_window()
        player.wait_screen("titlescreen", forbidden=("instructions", "background", "gameover"))
        log("the title shows first")
        wait_for("sound at the audio output", lambda: game.audio_bytes().strip(b"\0"), 20)
        log("the music already plays on the title screen")

        wait_for("the window at (100, 100), 1024 x 768",
                 lambda: game.geometry() == (100, 100, 1024, 768), 10)

        game.keys(*SOME_KEYS)
        player.settle_after_resize(640, 480)
        player.wait_screen("titlescreen", forbidden=("instructions", "background"))
        log("keys leave the title; a resize there is undone")

        game.click(3)
        player.wait_screen("instructions", forbidden=("background", "gameover"))
        game.keys(*SOME_KEYS)
        player.settle_after_resize(1000, 900)
        player.wait_screen("instructions", forbidden=("titlescreen", "background"))
        log("a right press shows the instructions; keys leave them")

        player.click_into_guarded_play(button=2)
        player.wait_screen("background", forbidden=("titlescreen", "gameover"))
        log("a middle press starts play")

        # In play the keys are followed by a rope: once it shows, the keys were handled.
        game.keys(*SOME_KEYS)
        marker = [(-40, 66), (-15, 66)]
        player.lay_rope(marker)
        player.wait_rope(marker)

        # After a resize the field still fills the window and pointer positions still map to
        # the same world points.
        player.settle_after_resize(800, 600)
        after = [(15, 66), (40, 60)]
        player.lay_rope(after)
        player.wait_rope(after)
        log("keys change nothing in play; after a resize a rope lands where it was drawn")


@check
def ropes(game_dir, work_dir):
    """Left drags draw pink bands that fade and fill the ink meter; others draw nothing."""
    with Game(game_dir, work_dir) as game:
        player = Player(game, game_dir)
        player.start_play()
        player.wait_guard()
        player.wait_ink()
        log("the guard's ropes round the player's ball keep the enemies off while this runs")

        # A rope in progress: thin pink lines along the path, and the meter counts it already.
        rope = [(-44, 64), (-30, 64), (-22, 70)]
        player.lay_rope(rope, release=False)
        player.wait_play("the rope in progress",
                         lambda screen: pink_coverage(screen, rope) > 0.8)
        player.wait_ink()
        log("a rope in progress shows as pink lines; the meter counts it")

        # The release commits it: a band 1.5 units (15 px) thick that thins by a third of a unit
        # a second. The game's clock never runs ahead of ours, so at t seconds after the
        # release the band is between 1.5 - t / 3 and 1.5 units thick.
        player.release()
        released = time.monotonic()

        def thickness_ok(screen):
            t = time.monotonic() - released
            height = max(band_height(screen, x, 64) for x in (-42, -39.5, -37, -34.5, -32))
            thinnest = (1.5 - t / 3) * PIXELS_PER_UNIT - 3
            expect(height <= 1.5 * PIXELS_PER_UNIT + 3 and (height >= thinnest or t > 4),
                   "the band is %d px thick %.1f s after its release" % (height, t))
            return height

        screen = player.wait_rope(rope)
        first_height = thickness_ok(screen)
        player.wait_ink()
        log("the release leaves a %d px band, and the meter keeps its ink" % first_height)

        # The band thins while it lasts and is gone about 4.5 s after it was drawn.
        heights = []

        def gone(screen):
            if pink_coverage(screen, rope) < 0.05:
                return True
            heights.append(thickness_ok(screen))
            return False

        player.wait_play("the rope to vanish", gone, 40)
        lasted = time.monotonic() - released
        expect(lasted > 3.5, "the rope was gone after %.1f s" % lasted)
        expect(heights and min(heights) < first_height - 4,
               "the band did not thin from %d px: %s" % (first_height, heights))
        log("the band thinned from %d px to %d px and was gone %.1f s after its release"
            % (first_height, min([h for h in heights if h > 0] or [0]), lasted))

        # Right and middle drags start no rope and add no ink. A left-drawn marker shows when
        # the game has handled them.
        right = [(-44, 56), (-20, 56)]
        middle = [(-44, 50), (-20, 50)]
        marker = [(20, 56), (44, 56)]
        player.lay_rope(right, button=3)
        player.lay_rope(middle, button=2)
        player.lay_rope(marker)
        screen = player.wait_rope(marker)
        for name, path in (("right", right), ("middle", middle)):
            expect(pink_coverage(screen, path) < 0.05, "a %s drag drew a rope" % name)
        player.wait_ink()
        log("right and middle drags draw nothing and add no ink")


@check
def enemies_and_game_over(game_dir, work_dir):
    """Rope ink brings enemies, the game ends, the score shows until the window is closed."""
    with Game(game_dir, work_dir) as game:
        player = Player(game, game_dir)
        reader = ScoreReader(os.path.join(game_dir, "fonts", "Cookies.ttf"))
        screen = player.start_play()
        points, mask, spans = reader.read(screen, HUD_BOX, player.pictures["background"],
                                          "Score:")
        expect(points == 0, "play starts with a score of %d" % points)
        check_pen(mask, spans, 19, 2.5, "the running score")
        log("play starts with \"Score: 0\" in the bottom strip")

        # Two enemies to start with, and one more for every 150 units of rope ink. Overlapping
        # enemies look like one, so each count is awaited.
        def enemies_as_owed(screen):
            return count_enemies(screen) == player.enemies_owed()

        player.wait_play("two enemies and one for each 150 units of ink", enemies_as_owed)
        ink_before = player.ink
        for y in (70, 63, 56, 49):
            player.lay_rope([(-46, y), (-4, y)])  # each ends at 40 units
        player.wait_play("one more enemy for 160 more units of ink", enemies_as_owed)
        log("%d enemies with %.0f units of ink, %d with %.0f"
            % (2 + int(ink_before // 150), ink_before, player.enemies_owed(), player.ink))

        # The running score as last seen; a bonus caught in the very last frames may still add
        # 200 to it before the game-over screen.
        hud = [points]

        def read_hud(screen):
            hud[0] = reader.read(screen, HUD_BOX, player.pictures["background"], "Score:")[0]

        screen, ropes = player.play_until_game_over(on_play_screen=read_hud)
        log("the game ended after %d more ropes" % ropes)

        final, mask, spans = reader.read(screen, FINAL_BOX, player.pictures["gameover"],
                                         "Your Score:")
        check_pen(mask, spans, -28, 15, "the final score")
        expect(final in (hud[0], hud[0] + 200),
               "the game-over screen shows %d points, the play field last showed %d"
               % (final, hud[0]))
        white = sum(screen.pixel(mask.x0 + x, mask.y0 + y) == WHITE
                    for y, row in enumerate(mask.rows) for x, ink in enumerate(row) if ink)
        expect(white >= 200, "the final score is not drawn in white")
        log("the game-over screen shows \"Your Score: %d\" in white" % final)

        # Presses and keys on the game-over screen change nothing; a resize after them shows
        # when they have been handled.
        for button in (1, 2, 3):
            game.click(button)
        player.lay_rope([(-40, 60), (-10, 60)])
        game.keys(*SOME_KEYS)
        player.settle_after_resize(700, 500)
        after = player.wait_screen("gameover", forbidden=("titlescreen", "instructions",
                                                          "background"))
        expect(mean_difference(after, screen, step=4) < 0.5,
               "the game-over screen changed after presses and keys")
        expect(game.running(), "the game exited on the game-over screen")
        log("presses, drags and keys leave the game-over screen as it was")

        # The game is kept by now (its first game-over frame kept it): the close ends the
        # process without waiting on anything. How quickly is a figure for the benchmarks, not
        # for a check that a busy machine can slow down (measured at 0.04 to 0.36 s with the
        # machine at load 40 to 80, where it once took 1.4 to 2 s): here it is logged.
        closed = time.monotonic()
        close_window(game.x.display, game.window)
        try:
            game.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise CheckFailed("the game did not exit within 10 s of its window's close")
        took = time.monotonic() - closed
        expect(game.process.returncode == 0,
               "the closed game exited with status %d" % game.process.returncode)
        log("closing the window ends the game, %.2f s after the close" % took)

        audio = game.audio_bytes()
        expect(audio.strip(b"\0"), "the audio output holds %d bytes, all silent" % len(audio))
        log("%.1f s of audio reached the output, not all silence" % (len(audio) / 176400.0))


@check
def best_scores(game_dir, work_dir):
    """Two games in a row keep their scores: the game-over screen tells the best, --scores
    lists both."""
    data_home = os.path.join(work_dir, "data")
    reader = ScoreReader(os.path.join(game_dir, "fonts", "Cookies.ttf"))
    scores = []
    for run in ("first", "second"):
        run_dir = os.path.join(work_dir, run)
        os.makedirs(run_dir)
        with Game(game_dir, run_dir, data_home=data_home) as game:
            player = Player(game, game_dir)
            if run == "first":
                player.start_play()
            else:
                # Unguarded, so this one is likely to end early and below the first.
                game.wait_for_window()
                player.wait_screen("titlescreen")
                game.click()
                player.wait_screen("instructions")
                game.click()
            screen, _ropes = player.play_until_game_over()
            gameover = player.pictures["gameover"]
            final = reader.read(screen, FINAL_BOX, gameover, "Your Score:")[0]
            standing = reader.read_standing(screen, gameover)
            # A new best scores, and beats every earlier game; a first game without points
            # shows no line.
            if final > 0 and (not scores or final > max(scores)):
                expected = ("new best", None)
            elif scores:
                expected = ("best", max(scores))
            else:
                expected = None
            expect(standing == expected, "the %s game scored %d after %s and shows %s, not %s"
                   % (run, final, scores or "no game", standing, expected))
            log("the %s game scored %d and shows %s" % (
                run, final, "no line" if expected is None
                else "\"New best!\"" if expected[1] is None
                else "\"Best: %d\"" % expected[1]))
            scores.append(final)
            expect(game.running(), "the game exited on the game-over screen")
            lines = [line for line in game.stderr().decode(errors="replace").splitlines()
                     if "zorvane" in line]
            expect(not lines, "the game complained: %r" % lines)

    table = os.path.join(data_home, "zorvane", "scores.db")
    expect(os.path.isfile(table), "no table at %s" % table)
    env = dict(os.environ, XDG_DATA_HOME=data_home)
    env.pop("DISPLAY", None)  # it opens no window, so it needs no display
    listed = subprocess.run([os.path.join(game_dir, "zorvane"), "--scores"], cwd=game_dir,
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=30)
    expect(listed.returncode == 0, "zorvane --scores ended with status %d: %r"
           % (listed.returncode, listed.stderr))
    rows = listed.stdout.decode().splitlines()[1:]
    listed_scores = [int(row.split()[1]) for row in rows]
    expect(listed_scores == sorted(scores, reverse=True),
           "zorvane --scores lists %s after games of %s:\n%s"
           % (listed_scores, scores, listed.stdout.decode()))
    expect([int(row.split()[0]) for row in rows] == [1, 2], "the ranks are not 1 and 2")
    log("zorvane --scores lists both, best first:\n%s" % listed.stdout.decode().rstrip())


@check
def locked_history(game_dir, work_dir):
    """Another program holds the game history's write lock when the game ends: the game-over screen
    shows with its line, the game waits without a word past SQLite's usual 5 s, and it is kept
    once the lock goes."""
    data_home = os.path.join(work_dir, "data")
    table = os.path.join(data_home, "zorvane", "scores.db")
    reader = ScoreReader(os.path.join(game_dir, "fonts", "Cookies.ttf"))
    finals = []
    holder = None
    try:
        for run in ("first", "second"):
            run_dir = os.path.join(work_dir, run)
            os.makedirs(run_dir)
            with Game(game_dir, run_dir, data_home=data_home) as game:
                player = Player(game, game_dir)
                player.start_play()
                if run == "second":
                    # As the sqlite3 shell does it: BEGIN IMMEDIATE on the table, held.
                    holder = sqlite3.connect(table, isolation_level=None)
                    holder.execute("BEGIN IMMEDIATE")
                screen, _ropes = player.play_until_game_over()
                gameover = player.pictures["gameover"]
                final = reader.read(screen, FINAL_BOX, gameover, "Your Score:")[0]
                if run == "second":
                    # The line is read beside the lock.
                    expected = (("new best", None) if final > 0 and final > finals[0]
                                else ("best", finals[0]))
                    standing = wait_for(
                        "the standing beside the lock",
                        lambda: reader.read_standing(player.screen(), gameover) == expected, 5)
                    # Game-over frames go by with the lock held past SQLite's usual 5 s wait,
                    # and well within the 10 s the game keeps trying.
                    time.sleep(5.5)
                    expect(rows_in(table) == finals, "a row was written under the lock")
                    holder.execute("COMMIT")
                    holder.close()
                    holder = None
                    wait_for("the game to be kept once the lock went",
                             lambda: sorted(rows_in(table) or []) == sorted(finals + [final]), 10)
                    log("shown %s under the lock; kept once it went: %s" % (standing and expected,
                                                                          rows_in(table)))
                finals.append(final)
                expect(game.running(), "the game exited on the game-over screen")
                said = [line for line in game.stderr().decode(errors="replace").splitlines()
                        if "zorvane" in line]
                expect(not said, "the %s game complained: %r" % (run, said))
    finally:
        if holder is not None:
            holder.close()


@check
def closed_while_held(game_dir, work_dir):
    """Another program holds the game history when the game ends, and the player closes the
    window a second later: the game waits for the history. Let go 2 s after the close, the game
    is kept and the process ends without a word; held past the 10 s, it ends with one line that
    says the game was not kept. Nothing ends in silence."""
    data_home = os.path.join(work_dir, "data")
    table = os.path.join(data_home, "zorvane", "scores.db")
    os.makedirs(os.path.dirname(table))
    for run, let_go_after in (("let go", 2.0), ("held", None)):
        run_dir = os.path.join(work_dir, run.replace(" ", "-"))
        os.makedirs(run_dir)
        before = rows_in(table) or []
        holder = sqlite3.connect(table, isolation_level=None)
        holder.execute("BEGIN IMMEDIATE")
        try:
            with Game(game_dir, run_dir, data_home=data_home) as game:
                player = Player(game, game_dir)
                player.start_play()
                player.play_until_game_over()
                time.sleep(1.0)
                close_window(game.x.display, game.window)
                closed = time.monotonic()
                if let_go_after is not None:
                    time.sleep(let_go_after)
                    expect(game.running(), "the game ended while the history was held")
                    holder.execute("COMMIT")
                    holder.close()
                    holder = None
                wait_for("the game to end after its window was closed",
                         lambda: not game.running(), 20)
                took = time.monotonic() - closed
                said = [line for line in game.stderr().decode(errors="replace").splitlines()
                        if "zorvane" in line]
                expect(game.process.returncode == 0,
                       "the closed game exited with status %d" % game.process.returncode)
                after = rows_in(table) or []
                if let_go_after is not None:
                    expect(len(after) == len(before) + 1, "the game was not kept: %s" % after)
                    expect(not said, "the kept game said %r" % said)
                    log("let go %.0f s after the close: kept, ended %.1f s after the close"
                        % (let_go_after, took))
                else:
                    expect(after == before, "a row was written under the lock")
                    expect(len(said) == 1 and "the game was not kept" in said[0],
                           "standard error does not hold one line that the game was not kept: %r"
                           % said)
                    expect(took < 11.5, "the game ended %.1f s after the close" % took)
                    log("held: %r, %.1f s after the close" % (said[0], took))
        finally:
            if holder is not None:
                holder.close()


def rows_in(table):
    """The scores kept in the table, or None while it cannot be read."""
    try:
        db = sqlite3.connect("file:%s?mode=ro" % table, uri=True)
        try:
            return [row[0] for row in db.execute("SELECT score FROM games")]
        finally:
            db.close()
    except sqlite3.Error:
        return None


@check
def damaged_history(game_dir, work_dir):
    """A damaged game history is set aside with one line on standard error; the game plays on
    and starts a new one."""
    data_home = os.path.join(work_dir, "data")
    folder = os.path.join(data_home, "zorvane")
    os.makedirs(folder)
    damaged = b"SQLite format 3\0" + bytes(range(256)) * 40
    with open(os.path.join(folder, "scores.db"), "wb") as f:
        f.write(damaged)
    with Game(game_dir, work_dir, data_home=data_home) as game:
        player = Player(game, game_dir)
        player.start_play()
        screen, _ropes = player.play_until_game_over()
        reader = ScoreReader(os.path.join(game_dir, "fonts", "Cookies.ttf"))
        standing = reader.read_standing(screen, player.pictures["gameover"])
        final = reader.read(screen, FINAL_BOX, player.pictures["gameover"], "Your Score:")[0]
        expected = ("new best", None) if final > 0 else None
        expect(standing == expected,
               "the first game on a new table scored %d and shows %s, not %s"
               % (final, standing, expected))
        expect(game.running(), "the game exited on the game-over screen")
        said = [line for line in game.stderr().decode(errors="replace").splitlines()
                if "zorvane" in line]
        expect(len(said) == 1 and "set aside as" in said[0],
               "standard error does not hold one line about the table: %r" % said)
        log("one line: %s" % said[0])
    aside = [name for name in os.listdir(folder) if name.startswith("scores.db.damaged-")
             and not name.endswith(("-wal", "-shm"))]
    expect(len(aside) == 1, "the damaged file was not set aside: %s" % os.listdir(folder))
    with open(os.path.join(folder, aside[0]), "rb") as f:
        expect(f.read() == damaged, "the file set aside is not the damaged file as it was")
    log("the damaged file is kept as %s, and the new table shows \"New best!\"" % aside[0])


def run_without_display(game_dir, data_home, *args):
    """zorvane with the given options, no X display, the table under data_home."""
    env = dict(os.environ, XDG_DATA_HOME=data_home)
    env.pop("DISPLAY", None)
    return subprocess.run([os.path.join(game_dir, "zorvane")] + list(args), cwd=game_dir,
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)


def play_and_keep(game_dir, work_dir, data_home, reader):
    """Plays one game with real X input to its end, in work_dir/play, and waits until the
    table under data_home keeps it. Returns its final score, read off the screen."""
    play_dir = os.path.join(work_dir, "play")
    os.makedirs(play_dir)
    with Game(game_dir, play_dir, data_home=data_home) as game:
        player = Player(game, game_dir)
        player.start_play()
        screen, ropes = player.play_until_game_over()
        final = reader.read(screen, FINAL_BOX, player.pictures["gameover"], "Your Score:")[0]
        log("played a game of %d ropes to a final score of %d" % (ropes, final))
        # The game-over frame has kept it once the screen shows its standing.
        wait_for("the game to be kept", lambda: run_without_display(
            game_dir, data_home, "--scores").stdout.count(b"\n") == 2, 20)
    return final


def expect_kept_game_checked(game_dir, data_home, final, which="1"):
    """--scores marks the kept game's replay checked, and --verify WHICH re-runs it to its
    recorded end: "rank 1: score FINAL: ok". Returns --scores' output."""
    listed = run_without_display(game_dir, data_home, "--scores")
    rows = listed.stdout.decode().splitlines()[1:]
    expect(listed.returncode == 0 and rows and rows[0].split()[-1] == "checked",
           "--scores does not mark the game's replay checked (status %d):\n%s"
           % (listed.returncode, listed.stdout.decode()))
    log("zorvane --scores: %s" % rows[0].strip())
    verified = run_without_display(game_dir, data_home, "--verify", which)
    expect(verified.returncode == 0 and
           verified.stdout.decode() == "rank 1: score %d: ok\n" % final,
           "zorvane --verify %s ended with status %d: %r %r"
           % (which, verified.returncode, verified.stdout, verified.stderr))
    log("zorvane --verify %s: %s" % (which, verified.stdout.decode().strip()))
    return listed.stdout


@check
def replays(game_dir, work_dir):
    """A game played with real X input verifies from the table, exports, and --replay shows
    it to the same final score while the mouse changes nothing."""
    data_home = os.path.join(work_dir, "data")
    reader = ScoreReader(os.path.join(game_dir, "fonts", "Cookies.ttf"))
    final = play_and_keep(game_dir, work_dir, data_home, reader)

    expect_kept_game_checked(game_dir, data_home, final)

    exported = os.path.join(work_dir, "game.zrp")
    done = run_without_display(game_dir, data_home, "--export", "1", exported)
    expect(done.returncode == 0 and os.path.isfile(exported),
           "zorvane --export 1 ended with status %d: %r" % (done.returncode, done.stderr))
    from_file = run_without_display(game_dir, data_home, "--verify", exported)
    expect(from_file.returncode == 0 and from_file.stdout.decode().endswith(": ok\n"),
           "the exported replay does not verify: %r %r" % (from_file.stdout, from_file.stderr))
    with open(exported, "rb") as f:
        data = bytearray(f.read())
    log("exported %d bytes; the file verifies too" % len(data))
    # A damaged copy is refused with one line and status 2.
    damaged = os.path.join(work_dir, "damaged.zrp")
    with open(damaged, "wb") as f:
        f.write(bytes(data[:len(data) // 2]))
    refused = run_without_display(game_dir, data_home, "--verify", damaged)
    lines = refused.stderr.decode().splitlines()
    expect(refused.returncode == 2 and len(lines) == 1 and damaged in lines[0],
           "a truncated replay gave status %d and %r" % (refused.returncode, lines))
    log("a truncated copy: %s" % lines[0])
    # A file no play could have made: the game's own header over 200000 frames of 0 ms. Shown
    # or checked, it is refused with one line at its 21st frame, before anything is re-run or
    # any window opens.
    at = 10 + 1 + data[10]
    at += 12 + 1 + data[at + 12]
    stream = bytes(200000) + b"\xf5" + bytes(8)
    hostile = os.path.join(work_dir, "hostile.zrp")
    with open(hostile, "wb") as f:
        f.write(bytes(data[:at + 4]) + struct.pack("<III", 200000, 0, len(stream)) + stream)
    for option in ("--verify", "--replay"):
        refused = run_without_display(game_dir, data_home, option, hostile)
        lines = refused.stderr.decode().splitlines()
        expect(refused.returncode == 2 and len(lines) == 1 and "21 frames in 0 ms" in lines[0],
               "%s of a flood of 0 ms frames gave status %d and %r"
               % (option, refused.returncode, lines))
    log("a flood of 0 ms frames: %s" % lines[0])

    watch_dir = os.path.join(work_dir, "watch")
    os.makedirs(watch_dir)
    with Game(game_dir, watch_dir, data_home=data_home, args=("--replay", "1")) as game:
        player = Player(game, game_dir)
        game.wait_for_window()
        shown = player.wait_screen("background", forbidden=("titlescreen", "instructions"))
        # The mark of a replay: "Replay" in the standing's pale lilac, in the bottom strip
        # between the ink meter's frame (to x 522) and the score (from x 706).
        lilac = sum(1 for y in range(691, 768) for x in range(530, 700)
                    if (lambda p: p[2] > 180 and p[0] > 120 and p[1] > 110 and p[2] > p[0] + 15)(
                        shown.pixel(x, y)))
        expect(lilac >= 100, "--replay shows no mark in the bottom strip (%d lilac pixels)" % lilac)
        log("--replay says so: %d pixels of its mark in the bottom strip" % lilac)
        # The player's mouse plays no part: presses and drags go nowhere.
        game.click(1)
        player.lay_rope([(-40, 20), (-10, 20)])
        screen = player.wait_screen("gameover", timeout=120,
                                    forbidden=("titlescreen", "instructions"))
        shown = reader.read(screen, FINAL_BOX, player.pictures["gameover"], "Your Score:")[0]
        expect(shown == final, "--replay 1 ends on %d points, the game scored %d"
               % (shown, final))
        expect(game.running(), "the replay exited on the game-over screen")
        log("zorvane --replay 1 ends on the game-over screen with %d points" % shown)
    after = run_without_display(game_dir, data_home, "--scores").stdout.decode()
    expect(after.count("\n") == 2, "watching a replay kept another game:\n%s" % after)
    log("watching it kept no other game")


def build_identity(game_dir, data_home):
    """What identifies the game's build, as `zorvane --version` says it: version, rules,
    arithmetic and build id."""
    answer = run_without_display(game_dir, data_home, "--version")
    expect(answer.returncode == 0, "zorvane --version ended with status %d" % answer.returncode)
    lines = answer.stdout.decode().splitlines()
    identity = dict(line.split(" ", 1) for line in lines)
    expect(set(identity) == {"zorvane", "rules", "arithmetic", "build"},
           "zorvane --version says %r" % lines)
    return identity


@check
def replayed_rules(game_dir, work_dir):
    """A scripted game's replay, whose outcome no load can change: the game re-runs it to the
    same state, and shows it in the window to the game-over screen with its recorded score, the
    bonuses it caught counted."""
    replay = os.path.join(work_dir, "scripted.zrp")
    made = subprocess.run([os.environ["ZORVANE_SCRIPTED_REPLAY"], replay],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    expect(made.returncode == 0, "scripted_replay failed: %r" % made.stderr)
    facts = dict(line.split() for line in made.stdout.decode().splitlines())
    score = int(facts["score"])
    game_build = build_identity(game_dir, os.path.join(work_dir, "data"))
    expect((game_build["rules"], game_build["arithmetic"]) ==
           (facts["rules"], facts["arithmetic"]),
           "the game has rules %s arithmetic %s, the scripted replay was made with rules %s "
           "arithmetic %s" % (game_build["rules"], game_build["arithmetic"], facts["rules"],
                              facts["arithmetic"]))
    log("a scripted game of %s s scoring %d, written to its replay" % (facts["seconds"], score))

    data_home = os.path.join(work_dir, "data")
    verified = run_without_display(game_dir, data_home, "--verify", replay)
    expect(verified.returncode == 0 and
           verified.stdout.decode() == "%s: score %d: ok\n" % (replay, score),
           "zorvane --verify ended with status %d: %r %r"
           % (verified.returncode, verified.stdout, verified.stderr))
    log("the game re-runs it to the recorded state: %s" % verified.stdout.decode().strip())

    reader = ScoreReader(os.path.join(game_dir, "fonts", "Cookies.ttf"))
    with Game(game_dir, work_dir, data_home=data_home, args=("--replay", replay)) as game:
        player = Player(game, game_dir)
        game.wait_for_window()
        player.wait_screen("background", forbidden=("titlescreen", "instructions"))
        screen = player.wait_screen("gameover", timeout=120,
                                    forbidden=("titlescreen", "instructions"))
        shown = reader.read(screen, FINAL_BOX, player.pictures["gameover"], "Your Score:")[0]
        expect(shown == score, "the replayed game ends on %d points, its recording on %d"
               % (shown, score))
        log("shown in the window, it ends on the game-over screen with \"Your Score: %d\""
            % shown)


@check
def killed_mid_play(game_dir, work_dir):
    """A game killed with SIGKILL in the middle of play leaves the table whole and every kept
    replay verifying."""
    data_home = os.path.join(work_dir, "data")
    first = os.path.join(work_dir, "first")
    os.makedirs(first)
    with Game(game_dir, first, data_home=data_home) as game:
        player = Player(game, game_dir)
        player.start_play()
        player.play_until_game_over()
        wait_for("the game to be kept", lambda: run_without_display(
            game_dir, data_home, "--scores").stdout.count(b"\n") == 2, 20)
    second = os.path.join(work_dir, "second")
    os.makedirs(second)
    with Game(game_dir, second, data_home=data_home) as game:
        player = Player(game, game_dir)
        player.start_play()
        player.lay_rope([(-30, 60), (-5, 60)])
        player.lay_rope([(5, 60), (30, 60)])
        game.process.send_signal(signal.SIGKILL)
        game.process.wait()
        log("the second game was killed in play")
    listed = run_without_display(game_dir, data_home, "--scores")
    rows = listed.stdout.decode().splitlines()[1:]
    expect(listed.returncode == 0 and len(rows) == 1,
           "after the kill, --scores ended with %d and lists %r" % (listed.returncode, rows))
    verified = run_without_display(game_dir, data_home, "--verify", "all")
    lines = verified.stdout.decode().splitlines()
    expect(verified.returncode == 0 and len(lines) == 1 and lines[0].endswith(": ok"),
           "--verify all ended with %d: %r %r"
           % (verified.returncode, lines, verified.stderr))
    log("the table is whole and its replay verifies: %s" % lines[0])


DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                             "packaging", "zorvane.desktop")


@check
def window_identity(game_dir, work_dir):
    """The window names its class, process and icon, and asks for its one size."""
    with Game(game_dir, work_dir) as game:
        player = Player(game, game_dir)
        game.wait_for_window()
        player.wait_screen("titlescreen")
        names = ("WM_CLASS", "_NET_WM_PID", "WM_CLIENT_MACHINE", "WM_NORMAL_HINTS",
                 "_NET_WM_ICON")
        found = game.properties(*names)
        expect(set(found) == set(names), "the window lacks %s" % (set(names) - set(found)))

        # WM_CLASS is "instance", "class"; the class is the desktop entry's StartupWMClass.
        with open(DESKTOP_ENTRY) as f:
            entry = dict(line.strip().split("=", 1) for line in f if "=" in line)
        expect(found["WM_CLASS"] == '"zorvane", "%s"' % entry.get("StartupWMClass"),
               "WM_CLASS is %s; the desktop entry says StartupWMClass=%s"
               % (found["WM_CLASS"], entry.get("StartupWMClass")))
        log("WM_CLASS %s matches the desktop entry" % found["WM_CLASS"])

        expect(found["_NET_WM_PID"] == str(game.process.pid),
               "_NET_WM_PID is %s, the game is process %d" % (found["_NET_WM_PID"],
                                                              game.process.pid))
        expect(found["WM_CLIENT_MACHINE"] == '"%s"' % socket.gethostname(),
               "WM_CLIENT_MACHINE is %s" % found["WM_CLIENT_MACHINE"])
        log("_NET_WM_PID %s on %s" % (found["_NET_WM_PID"], found["WM_CLIENT_MACHINE"]))

        # The icon is the player's ball: width, height, then 0xAARRGGBB a pixel, top row first.
        icon = [int(v) for v in found["_NET_WM_ICON"].split(",")]
        ball = read_tga(os.path.join(game_dir, "images", "player.tga"))
        expect(icon[:2] == [ball.width, ball.height] and len(icon) == 2 + ball.width * ball.height,
               "the icon is %s x %s with %d values, the ball picture %d x %d"
               % (icon[0], icon[1], len(icon) - 2, ball.width, ball.height))
        for i, argb in enumerate(icon[2:]):
            r, g, b = ball.rgb[3 * i:3 * i + 3]
            expected = ball.alpha[i] << 24 | r << 16 | g << 8 | b
            expect(argb == expected, "icon pixel %d is %08x, the ball picture's %08x"
                   % (i, argb, expected))
        log("_NET_WM_ICON holds the %d x %d ball picture" % (ball.width, ball.height))

        # Minimum and maximum size both 1024 x 768, and still so after a resize is undone.
        for when in ("at start", "after a resize"):
            hints = game.properties("WM_NORMAL_HINTS")["WM_NORMAL_HINTS"]
            for kind in ("minimum", "maximum"):
                expect("program specified %s size: 1024 by 768" % kind in hints,
                       "the size hints %s lack the %s size 1024 x 768: %r" % (when, kind, hints))
            player.settle_after_resize(800, 600)
        log("WM_NORMAL_HINTS fix the size at 1024 x 768, and a resize is still undone")


@check
def wheel(game_dir, work_dir):
    """The wheel is no button: its notches leave no screen and end no rope."""
    with Game(game_dir, work_dir) as game:
        player = Player(game, game_dir)
        game.wait_for_window()
        # X reports the notches of the wheel as presses and releases of buttons 4 (up) and
        # 5 (down); some mice have side buttons beyond them.
        notches = (4, 5, 4, 5, 8, 9)
        for shown, after in (("titlescreen", "instructions"), ("instructions", "background")):
            player.wait_screen(shown)
            for button in notches:
                game.click(button)
            # The game sees the resize after the notches: once it is undone, they were handled.
            player.settle_after_resize(700, 500)
            player.wait_screen(shown, forbidden=(after, "background", "gameover"))
            log("notches of the wheel leave the %s screen" % shown)
            if after == "instructions":
                game.click()
        player.click_into_guarded_play()
        player.wait_screen("background", forbidden=("gameover",))

        # A left drag with notches in its middle: the rope goes on to the left release.
        first = [to_pixel(-40, 60), to_pixel(-25, 60)]
        second = [to_pixel(-25, 60), to_pixel(-10, 60)]
        game.drag_with_clicks(first, second, notches)
        screen = player.wait_rope([(-40, 60), (-27, 60)])
        expect(band_coverage(screen, [(-23, 60), (-10, 60)]) > 0.8,
               "the rope ended where the wheel turned")
        log("a rope drawn through notches of the wheel goes on to the left release")


@check
def hidden_window(game_dir, work_dir):
    """An unmapped window waits: no world steps, no sound, almost no CPU; mapped, play goes on."""
    with Game(game_dir, work_dir) as game:
        player = Player(game, game_dir)
        player.start_play()
        player.wait_guard()
        # A rope lives 4.5 s. One drawn just before the window goes is still there after a
        # longer time hidden only if the world stood still meanwhile.
        rope = [(-44, 64), (-30, 64), (-22, 70)]

        def thickness(screen):
            return max(band_height(screen, x, 64) for x in (-42, -39.5, -37, -34.5, -32))

        with player.unseen():
            # The rope and the unmap in one go: hidden, the rope is as young as can be, so only
            # a world that stood still keeps it, however long the machine takes to look.
            player.lay_rope(rope, then=["windowunmap", "--sync", game.window])
            hidden_at = time.monotonic()
            log("the window is unmapped during play")

            time.sleep(1)  # the game hears of it
            cpu_before, audio_before = cpu_seconds(game.process.pid), len(game.audio_bytes())
            measured_from = time.monotonic()
            time.sleep(5)
            cpu_after, audio_after = cpu_seconds(game.process.pid), len(game.audio_bytes())
            share = (cpu_after - cpu_before) / (time.monotonic() - measured_from)
            player.check_running()
            expect(share < 0.10, "hidden, the game used %.0f %% of a core" % (share * 100))
            log("hidden, the game used %.1f %% of a core" % (share * 100))
            held = game.audio_bytes()[audio_before:audio_after]
            expect(held and not held.strip(b"\0"),
                   "hidden, the game sent %d bytes of sound, not all silence" % len(held))
            log("hidden, the output got %d bytes of silence" % len(held))

            game.xdotool("windowmap", "--sync", game.window)
            hidden_for = time.monotonic() - hidden_at
            screen = player.wait_screen("background", forbidden=("gameover",))
        expect(band_coverage(screen, rope) > 0.8,
               "the rope drawn before the window went is gone after %.1f s hidden" % hidden_for)
        log("mapped again after %.1f s, play goes on with the rope drawn before" % hidden_for)

        wait_for("sound again", lambda: game.audio_bytes()[audio_after:].strip(b"\0"), 20)
        log("the sound goes on")
        # A third of a unit a second: 4 px less is over a second of play.
        shown = thickness(screen)
        player.wait_play("the rope to thin", lambda screen: thickness(screen) < shown - 4, 30)
        log("the world runs again: the rope thins from %d px" % shown)


@check
def fullscreen(game_dir, work_dir):
    """--fullscreen without a window manager: the window covers the screen, the stage shows
    scaled to fit between black bands, a rope lands under the pointer, and the game, recorded
    in stage pixels, verifies as any other."""
    data_home = os.path.join(work_dir, "data")
    with Game(game_dir, work_dir, data_home=data_home, args=["--fullscreen"]) as game:
        player = Player(game, game_dir)
        game.wait_for_window()
        wait_for("the window over the whole 1280 x 1024 screen",
                 lambda: game.geometry() == (0, 0, 1280, 1024), 10)
        player.wait_screen("titlescreen", forbidden=("instructions", "background"))
        expect(black_bands(game.window_screen()), "the bands round the title are not black")
        log("the title fills 1280 x 960 of the 1280 x 1024 screen, black bands above and below")
        player.start_play()
        rope = [(-40, 66), (-15, 66)]
        player.lay_rope(rope)
        player.wait_rope(rope)
        expect(black_bands(game.window_screen()), "the bands round the play field are not black")
        log("a rope drawn on the scaled field lands under the pointer")
        player.play_until_game_over()
    verified = run_without_display(game_dir, data_home, "--verify", "1")
    expect(verified.returncode == 0 and verified.stdout.decode().endswith(": ok\n"),
           "the game played fullscreen does not verify: %r %r"
           % (verified.stdout, verified.stderr))
    log("played fullscreen, the game verifies: %s" % verified.stdout.decode().strip())


# Failure runs: the real binary from a scratch copy of the game folder with files removed.


def missing_picture(picture, scene):
    def run(game_dir, work_dir):
        scratch = scratch_game_dir(game_dir, work_dir, ["images/%s.tga" % picture])
        with Game(scratch, work_dir) as game:
            player = Player(game, scratch)
            game.wait_for_window()
            scene(game, player)
            expect(game.running(), "the game exited without %s.tga" % picture)
            log("without %s.tga the game runs on" % picture)

    run.__doc__ = "Without %s.tga a white area stands in its place and the game runs on." % (
        picture)
    CHECKS["missing_" + picture] = run


def field_is_white(screen):
    return white_fraction(screen, box=(0, 0, 1024, FIELD_BOTTOM_PX)) > 0.8


def white_title(game, player):
    player.wait_screen("white", forbidden=("instructions", "background", "gameover"))
    game.click()
    player.wait_screen("instructions", forbidden=("background", "gameover"))
    player.click_into_guarded_play()
    player.wait_screen("background", forbidden=("gameover",))


def white_instructions(game, player):
    player.wait_screen("titlescreen")
    game.click()
    player.wait_screen("white", forbidden=("background", "gameover"))
    player.click_into_guarded_play()
    player.wait_screen("background", forbidden=("gameover",))


def white_background(game, player):
    player.wait_screen("titlescreen")
    game.click()
    player.wait_screen("instructions")
    player.click_into_guarded_play()
    wait_for("a white play field", lambda: field_is_white(player.screen()), 30)
    rope = [(-40, 66), (-15, 66)]
    player.lay_rope(rope)
    wait_for("a pink rope on the white field",
             lambda: pink_coverage(player.screen(), rope) > 0.8, 30)


def white_player(game, player):
    player.start_play()
    x, y = to_pixel(PLAYER_X, PLAYER_Y)

    def square_in_middle(screen):
        return any(abs((x0 + x1) / 2 - x) < 8 and abs((y0 + y1) / 2 - y) < 8
                   for x0, y0, x1, y1 in white_squares(screen, 6))

    player.wait_play("a white square where the player's ball is", square_in_middle)


def white_enemies(game, player):
    player.start_play()
    player.wait_play("a white square for each enemy",
                     lambda screen: len(white_squares(screen, 4)) == player.enemies_owed())


def white_bonus(game, player):
    player.start_play()
    # The first bonus comes 2 to 5 s into play.
    player.wait_play("a white square where the bonus is",
                     lambda screen: len(white_squares(screen, 4)) == 1, 40)


def white_game_over(game, player):
    player.start_play()
    player.play_until_game_over(over_screen="white")
    game.click()
    player.settle_after_resize(700, 500)
    player.wait_screen("white", forbidden=("titlescreen", "instructions", "background"))


# What a player sees without each picture; every picture of the game's list has its scene, so a
# picture added to the list without one stops the listing of the checks, and the build with it.
MISSING_PICTURE_SCENES = {
    "titlescreen": white_title,
    "instructions": white_instructions,
    "background": white_background,
    "player": white_player,
    "enemy": white_enemies,
    "bonus": white_bonus,
    "gameover": white_game_over,
}
if sorted(MISSING_PICTURE_SCENES) != sorted(PICTURES):
    sys.exit("checks.py: the scenes without a picture (%s) are not the pictures of %s (%s)"
             % (", ".join(sorted(MISSING_PICTURE_SCENES)), PICTURE_LIST,
                ", ".join(sorted(PICTURES))))
for _picture in PICTURES:
    missing_picture(_picture, MISSING_PICTURE_SCENES[_picture])


def sound_failure(name, doc, remove, audio):
    def run(game_dir, work_dir):
        scratch = scratch_game_dir(game_dir, work_dir, remove)
        with Game(scratch, work_dir, audio=audio) as game:
            player = Player(game, scratch)
            player.start_play()
            # Ropes play the draw sound, their ink the enemy sound, the end the crash.
            player.play_until_game_over()
            game.click()
            player.settle_after_resize(700, 500)
            player.wait_screen("gameover")
            expect(game.running(), "the game exited on the game-over screen")
            log("the game played through to its end and runs on")
            if audio == "disk":
                audio_out = game.audio_bytes()
                expect(audio_out, "the game opened no audio device")
                expect(not audio_out.strip(b"\0"), "%d bytes of sound reached the output"
                       % len(audio_out.strip(b"\0")))
                log("the audio device was open and stayed silent")

    run.__doc__ = doc
    CHECKS[name] = run


sound_failure("missing_sounds", "Without its sound files the game plays on silently.",
              ["audio/%s" % f for f in EFFECT_FILES + ["backgroundmusic.mp3"]], "disk")
sound_failure("no_audio_device", "With no audio device the game plays on silently.", [],
              "nonexistent")


def font_failure(name, doc, damage, line):
    def run(game_dir, work_dir):
        scratch = scratch_game_dir(game_dir, work_dir)
        damage(os.path.join(scratch, "fonts", "Cookies.ttf"))
        with Game(scratch, work_dir) as game:
            wait_for("the game to give up", lambda: not game.running(), 20)
            status = game.process.returncode
            lines = [line for line in game.stderr().decode(errors="replace").splitlines()
                     if line.strip()]
            expect(status == 1, "the game ended with status %d, not 1" % status)
            expect(lines == [line], "standard error is not %r but %r" % (line, lines))
            log("exit status 1 and one line: %s" % lines[0])

    run.__doc__ = doc
    CHECKS[name] = run


def remove_file(path):
    os.remove(path)


def spoil_file(path):
    with open(path, "wb") as f:
        f.write(b"not a font\n" * 100)


font_failure("missing_font", "Without its font the game ends at once with one clear line.",
             remove_file, "zorvane: cannot open ./fonts/Cookies.ttf: No such file or directory")
font_failure("broken_font", "With a font file that is no font the game ends the same way.",
             spoil_file,
             "zorvane: cannot load the font ./fonts/Cookies.ttf: FT_New_Memory_Face: "
             "unknown file format")


# ---------------------------------------------------------------------------------------------


for more in (desktop_checks.DESKTOP_CHECKS + sound_checks.SOUND_CHECKS +
             pacing_checks.PACING_CHECKS):
    check(more)


def main(argv):
    if argv[1:] == ["--list"]:
        print(";".join(CHECKS))
        return 0
    if len(argv) != 4 or argv[1] not in CHECKS:
        print("usage: checks.py {%s} GAME_DIR WORK_DIR" % ",".join(sorted(CHECKS)),
              file=sys.stderr)
        return 2
    name, game_dir, work_dir = argv[1], os.path.abspath(argv[2]), os.path.abspath(argv[3])
    print("%s: %s" % (name, CHECKS[name].__doc__.split("\n")[0]), flush=True)
    # A check that fails is tried once more, from a fresh folder and fresh servers, and fails
    # only when both tries fail. Both tries' lines are printed, so a check that fails now and
    # then shows in every log that holds it: under Openbox a rope drawn right after a
    # fullscreen change now and then does not show in time, and now and then a crowded minute
    # of play peaks too high for the loudness check (tests/e2e/README.md).
    tries = 2
    for attempt in range(1, tries + 1):
        folder = work_dir if attempt == 1 else "%s-try%d" % (work_dir, attempt)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        Game.started.clear()
        started = time.monotonic()
        try:
            CHECKS[name](game_dir, folder)
            for game in Game.started:
                expect(game.stdout() == b"", "the game wrote to standard output: %r"
                       % game.stdout()[:400])
        except CheckFailed as failure:
            print("FAILED (try %d of %d): %s" % (attempt, tries, failure), file=sys.stderr)
            print("(the runs' files are in %s)" % folder, file=sys.stderr, flush=True)
            continue
        print("  standard output stayed empty")
        print("passed in %.1f s%s" % (time.monotonic() - started,
                                      "" if attempt == 1 else " on try %d" % attempt))
        shutil.rmtree(folder, ignore_errors=True)
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
