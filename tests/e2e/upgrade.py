#!/usr/bin/env python3
"""Kept games survive an upgrade: a game played and kept by one build of the game is listed,
verified and watched by another build of the same rules.

Usage: upgrade.py GAME_DIR OTHER_ZORVANE WORK_DIR

GAME_DIR is the main build's game folder (gcc's); OTHER_ZORVANE is another build's binary of
the game (clang's, make test-clang). A game is played in GAME_DIR with real X input and kept
in a table under WORK_DIR; then a copy of the game folder with the other binary in place of
the first, as an upgrade leaves it, lists the table with --scores (the very lines the first
build prints), verifies it with --verify all, and shows it with --replay 1 to the game-over
screen and its final score. Exit status 0 means it passed.
"""

import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from checks import (expect_kept_game_checked, log, play_and_keep,  # noqa: E402
                    run_without_display)
from harness import CheckFailed, Game, expect, scratch_game_dir  # noqa: E402
from player import Player  # noqa: E402
from score import FINAL_BOX, ScoreReader  # noqa: E402


def upgrade(game_dir, other_binary, work_dir):
    data_home = os.path.join(work_dir, "data")
    reader = ScoreReader(os.path.join(game_dir, "fonts", "Cookies.ttf"))
    final = play_and_keep(game_dir, work_dir, data_home, reader)
    listed_before = run_without_display(game_dir, data_home, "--scores")

    upgraded = scratch_game_dir(game_dir, work_dir)
    shutil.copy2(other_binary, os.path.join(upgraded, "zorvane"))

    log("the other build:")
    listed = expect_kept_game_checked(upgraded, data_home, final, which="all")
    expect(listed == listed_before.stdout, "the other build lists the table as %r, the first "
           "as %r" % (listed, listed_before.stdout))

    watch_dir = os.path.join(work_dir, "watch")
    os.makedirs(watch_dir)
    with Game(upgraded, watch_dir, data_home=data_home, args=("--replay", "1")) as game:
        player = Player(game, upgraded)
        game.wait_for_window()
        player.wait_screen("background", forbidden=("titlescreen", "instructions"))
        screen = player.wait_screen("gameover", timeout=120,
                                    forbidden=("titlescreen", "instructions"))
        shown = reader.read(screen, FINAL_BOX, player.pictures["gameover"], "Your Score:")[0]
        expect(shown == final, "--replay 1 by the other build ends on %d points, the game "
               "scored %d" % (shown, final))
    log("--replay 1 by the other build ends on the game-over screen with %d points" % shown)


def main(argv):
    if len(argv) != 4:
        print("usage: upgrade.py GAME_DIR OTHER_ZORVANE WORK_DIR", file=sys.stderr)
        return 2
    game_dir, other, work_dir = (os.path.abspath(a) for a in argv[1:])
    shutil.rmtree(work_dir, ignore_errors=True)
    os.makedirs(work_dir)
    print("upgrade: a game kept by one build is listed, verified and watched by another",
          flush=True)
    started = time.monotonic()
    try:
        upgrade(game_dir, other, work_dir)
        for game in Game.started:
            expect(game.stdout() == b"", "the game wrote to standard output: %r"
                   % game.stdout()[:400])
    except CheckFailed as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        print("(the runs' files are in %s)" % work_dir, file=sys.stderr)
        return 1
    print("passed in %.1f s" % (time.monotonic() - started))
    shutil.rmtree(work_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
