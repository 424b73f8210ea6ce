"""The game's loudness, measured from its real output: what SDL's disk audio driver writes,
through ffmpeg's EBU R 128 meter (ebur128)."""

import os
import random
import re
import subprocess
import time

from harness import Game, expect, log, wait_for
from player import Player

# SDL's disk driver writes 16-bit stereo at 44100 Hz.
BYTES_PER_SECOND = 44100 * 2 * 2

# Integrated loudness of game audio: -24 LUFS for home games, -18 for portable ones.
PLAY_LUFS = (-24.0, -16.0)
# The music alone is a bed under the effects: heard, yet a few LU under the whole of play.
MUSIC_UNDER_PLAY_LU = (2.0, 10.0)
# Nothing clipped: the true peak stays under -1 dBFS.
TRUE_PEAK_DBFS = -1.0


def loudness(raw):
    """(integrated LUFS, true peak dBFS) of 16-bit stereo 44100 Hz samples."""
    result = subprocess.run(
        ["ffmpeg", "-hide_banner", "-nostats", "-f", "s16le", "-ar", "44100", "-ac", "2",
         "-i", "pipe:0", "-af", "ebur128=peak=true", "-f", "null", "-"],
        input=raw, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    text = result.stderr.decode(errors="replace")
    summary = text[text.rfind("Summary:"):]
    integrated = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    peak = re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    expect(result.returncode == 0 and integrated and peak,
           "ffmpeg's ebur128 gave no summary: %s" % text[-400:])
    return float(integrated.group(1)), float(peak.group(1))


def play_audio(game, player, places, wanted):
    """Plays on, drawing short ropes for the balls to bounce off, until `wanted` bytes of play's
    sound are out or the game ends; returns the sound of play up to then."""
    game.click()
    player.wait_screen("instructions")
    player.click_into_guarded_play()
    player.wait_screen("background")
    play_from = len(game.audio_bytes())
    heard_to = play_from
    while heard_to < play_from + wanted:
        x, y = places.uniform(-45, 25), places.choice([places.uniform(58, 70),
                                                       places.uniform(12, 24)])
        player.lay_rope([(x, y), (x + 8, y + places.uniform(-4, 4))])
        time.sleep(1.0)
        screen = player.screen()
        if player.classify(screen) == "gameover":
            break
        # Still playing at this point: the sound so far is play's.
        heard_to = len(game.audio_bytes())
    return game.audio_bytes()[play_from:min(heard_to, play_from + wanted)]


def loudness_standard(game_dir, work_dir):
    """A minute of play, music and effects, sits between -24 and -16 LUFS integrated with its
    true peak under -1 dBFS; the music alone on the title is a few LU under it."""
    places = random.Random(26)
    music = b""
    play = b""
    # One game is one run: a game that a crash ends early is followed by another until a minute
    # of play is heard.
    for run in range(3):
        run_dir = os.path.join(work_dir, "game%d" % (run + 1))
        os.makedirs(run_dir)
        with Game(game_dir, run_dir) as game:
            player = Player(game, game_dir)
            game.wait_for_window()
            player.wait_screen("titlescreen")
            if not music:
                title_from = len(game.audio_bytes())
                wait_for("ten seconds of the title's music", lambda: len(
                    game.audio_bytes()) >= title_from + 10 * BYTES_PER_SECOND, 30)
                music = game.audio_bytes()[title_from:]
            play += play_audio(game, player, places, 60 * BYTES_PER_SECOND - len(play))
        if len(play) >= 60 * BYTES_PER_SECOND:
            break
        log("a crash ended game %d after %.0f s of play in all" % (run + 1,
                                                                    len(play) / BYTES_PER_SECOND))
    expect(len(play) >= 60 * BYTES_PER_SECOND,
           "three games gave only %.0f s of play" % (len(play) / BYTES_PER_SECOND))

    music_lufs, music_peak = loudness(music)
    play_lufs, play_peak = loudness(play)
    log("the title's music alone: %.1f LUFS, true peak %.1f dBFS" % (music_lufs, music_peak))
    log("a minute of play: %.1f LUFS, true peak %.1f dBFS" % (play_lufs, play_peak))
    expect(PLAY_LUFS[0] <= play_lufs <= PLAY_LUFS[1],
           "a minute of play measures %.1f LUFS, not %g to %g" % (play_lufs, *PLAY_LUFS))
    expect(MUSIC_UNDER_PLAY_LU[0] <= play_lufs - music_lufs <= MUSIC_UNDER_PLAY_LU[1],
           "the music alone is %.1f LU under play, not %g to %g"
           % (play_lufs - music_lufs, *MUSIC_UNDER_PLAY_LU))
    expect(max(music_peak, play_peak) < TRUE_PEAK_DBFS,
           "the true peak reaches %.1f dBFS" % max(music_peak, play_peak))


SOUND_CHECKS = [loudness_standard]
