#!/usr/bin/env python3
"""The fault campaign: the real game with one call failed at a time (docs/FAULTS.md).

Usage: campaign.py quick GAME_DIR WORK_DIR LIBRARY KNOWN_CRASHES
       campaign.py full  GAME_DIR WORK_DIR LIBRARY KNOWN_CRASHES REPORT
       campaign.py one   GAME_DIR WORK_DIR LIBRARY KNOWN_CRASHES CALL WHERE N [ERRNO [TIMES]]

LIBRARY is the preloaded FailingCalls library; KNOWN_CRASHES is docs/FAULTS.md, whose
"known-crashes" block names the crashes inside libraries that our code cannot mend.

A count run first plays one game with every call counted and none failed, which gives the
families (a kind of call, from one object or on one file, with one errno) and how many calls of
each a game makes. Then each run starts the game from a scratch copy of its folder, on a score
table seeded with known rows, with the Nth call of one family failed; it is played into play and
to the game-over screen (or as far as it goes), its window closed, and the table listed with
`zorvane --scores`. Each run is sorted:

  ran on      the game played on and ended with status 0 when its window was closed
  one line    the game ended with status 1 and one "zorvane: ..." line on standard error
  unclear     the game ended early with a line of ours, but not one line and status 1
  crashed     killed by a signal; "known" when it is one of the library crashes listed
  hung        no window in time, or still running long after its window was closed
  silent      ended early with no line of ours
  lost        a seeded row missing from --scores or from the file, or a sound table set aside
  not reached the game made fewer calls than N this time: nothing failed
  driver error the driver itself failed; never taken for the game's outcome

Environment: FAULTS_JOBS runs at a time (at most 2), FAULTS_RUNS_PER_FAMILY the most values of
N tried in one family (the full campaign), FAULTS_QUICK_RUNS the same for the quick pass.
Exit status: 0 when no run crashed outside the known crashes, hung, exited silently, lost a
row or met a driver error; 1 otherwise; 2 on a usage error.
"""

import concurrent.futures
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "e2e"))

from harness import CheckFailed, Game, close_window, wait_for  # noqa: E402
from player import Player  # noqa: E402

# The rows every run starts with: the first three in the table file itself, the last two only
# in its write-ahead log, as a game that ended a moment ago leaves them. Their scores are odd,
# so a game's own score (whole bonuses) never equals one of them.
SEEDED_IN_FILE = [(7001, 1765000000, 61.5, 320.0), (5003, 1765000100, 40.25, 210.0),
                  (3005, 1765000200, 30.0, 150.5)]
SEEDED_IN_LOG = [(6007, 1765000300, 55.0, 300.0), (1009, 1765000400, 12.0, 40.0)]
SEEDED_SCORES = sorted(row[0] for row in SEEDED_IN_FILE + SEEDED_IN_LOG)

# The table as the game makes it (src/history/HistoryFile.cpp): the same statement, application
# id and version, or the game takes the file for someone else's.
CREATE_TABLE = ("CREATE TABLE games (id INTEGER PRIMARY KEY, score INTEGER NOT NULL, ended_at "
                "INTEGER NOT NULL, seconds REAL NOT NULL, ink REAL NOT NULL)")
APPLICATION_ID = 0x5a52564e
SCHEMA_VERSION = 1

# The objects whose calls are failed, as the loader names them.
OBJECTS = ("zorvane", "libfreetype.so.6", "libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0",
           "libsqlite3.so.0")
# The files whose calls are failed, by the end of their path: the table, its log and shared
# memory, and each kind of game file.
PATH_SUFFIXES = ("/zorvane/scores.db", "/zorvane/scores.db-wal", "/zorvane/scores.db-shm",
                 ".tga", ".ttf", ".wav", ".mp3")
# The errnos tried for each kind of call; the first is the one the call gives most often.
ERRNOS = {
    "open": ("EACCES", "ENOENT", "EMFILE"), "fopen": ("EACCES", "EMFILE"),
    "read": ("EIO",), "fread": ("EIO",), "pread": ("EIO",),
    "write": ("ENOSPC", "EIO"), "pwrite": ("ENOSPC", "EIO"),
    "fsync": ("EIO",), "fdatasync": ("EIO",), "ftruncate": ("EIO",),
    "mmap": ("ENOMEM",), "malloc": ("ENOMEM",), "calloc": ("ENOMEM",),
    "realloc": ("ENOMEM",), "new": ("ENOMEM",),
}
MEMORY_CALLS = ("malloc", "calloc", "realloc", "new")

# The quick pass: the faults that told most in the outside campaign.
QUICK_FAMILIES = (
    ("pread", "path:/zorvane/scores.db-wal", "EIO"),
    ("malloc", "object:libSDL2_mixer-2.0.so.0", "ENOMEM"),
    ("realloc", "object:libSDL2_mixer-2.0.so.0", "ENOMEM"),
    ("malloc", "object:libfreetype.so.6", "ENOMEM"),
    ("open", "path:/zorvane/scores.db", "EACCES"),
    ("pwrite", "path:/zorvane/scores.db-wal", "ENOSPC"),
)

OUTCOMES = ("ran on", "one line", "unclear", "crashed", "hung", "silent", "not reached",
            "driver error")
START_TIMEOUT = 40   # the window, the title and each screen after a click
PLAY_TIMEOUT = 60    # from the play field to the game-over screen
EXIT_TIMEOUT = 20    # from the close of the window to the end of the process


def log(message):
    print(message, flush=True)


# ---------------------------------------------------------------------------------------------
# The seeded table.


def make_seed(folder):
    """Writes scores.db and scores.db-wal holding the seeded rows into `folder`."""
    os.makedirs(folder, exist_ok=True)
    build = os.path.join(folder, "build")
    os.makedirs(build, exist_ok=True)
    path = os.path.join(build, "scores.db")
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA journal_mode = WAL")
    db.execute("PRAGMA wal_autocheckpoint = 0")
    db.execute("BEGIN")
    db.execute(CREATE_TABLE)
    db.execute("PRAGMA application_id = %d" % APPLICATION_ID)
    db.execute("PRAGMA user_version = %d" % SCHEMA_VERSION)
    for row in SEEDED_IN_FILE:
        db.execute("INSERT INTO games (score, ended_at, seconds, ink) VALUES (?, ?, ?, ?)", row)
    db.execute("COMMIT")
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    for row in SEEDED_IN_LOG:
        db.execute("INSERT INTO games (score, ended_at, seconds, ink) VALUES (?, ?, ?, ?)", row)
    # Copied while the connection is open, so the last rows are in the log alone.
    for name in ("scores.db", "scores.db-wal"):
        shutil.copyfile(os.path.join(build, name), os.path.join(folder, name))
    db.close()
    shutil.rmtree(build)
    scores, _sound = read_table(os.path.join(folder, "scores.db"))
    if sorted(scores) != SEEDED_SCORES:
        raise SystemExit("campaign.py: the seeded table %s holds %s" % (folder, scores))


def read_table(path):
    """(scores, sound) of the table at `path` with its log, read from a copy so that nothing
    of the original changes; sound is whether SQLite's integrity check passes."""
    scratch = path + ".reading"
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    try:
        for suffix in ("", "-wal"):
            if os.path.exists(path + suffix):
                shutil.copyfile(path + suffix, os.path.join(scratch, "scores.db" + suffix))
        db = sqlite3.connect(os.path.join(scratch, "scores.db"))
        try:
            sound = db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
            scores = [row[0] for row in db.execute("SELECT score FROM games")]
        except sqlite3.DatabaseError:
            return [], False
        finally:
            db.close()
        return scores, sound
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


# ---------------------------------------------------------------------------------------------
# One run.


def scratch_copy(game_dir, target):
    """The game folder again, its files linked rather than copied where the disk allows."""
    def link(source, destination):
        try:
            os.link(source, destination)
        except OSError:
            shutil.copy2(source, destination)
    shutil.copytree(game_dir, target, copy_function=link)


def drive(game, player):
    """Title, instructions, play, game over; returns how far it got. Ends early when the game
    does (CheckFailed), and goes on blind when the screens do not look as they should (a
    picture that did not load)."""
    game.wait_for_window(timeout=START_TIMEOUT)
    try:
        player.wait_screen("titlescreen", timeout=START_TIMEOUT)
        game.click()
        player.wait_screen("instructions", timeout=START_TIMEOUT)
        game.click()
        player.wait_screen("background", timeout=START_TIMEOUT, forbidden=("gameover",))
        player.play_until_game_over(timeout=PLAY_TIMEOUT)
        return "game over"
    except CheckFailed:
        if not game.running():
            raise
    # Blind: two presses into play, then ropes across the field until the time is up.
    game.click()
    game.click()
    ends = time.monotonic() + 20
    while time.monotonic() < ends and game.running():
        game.strokes([([(100, 150), (900, 150)], 1, True), ([(100, 300), (900, 300)], 1, True)])
        time.sleep(0.2)
    return "played blind"


def stderr_lines(game):
    return [line for line in game.stderr().decode(errors="replace").splitlines() if line.strip()]


def run_game(game_dir, run_dir, data_home, game_env):
    """Plays one game; returns (outcome, notes, stderr lines, returncode)."""
    notes = []
    with Game(game_dir, run_dir, data_home=data_home, game_env=game_env) as game:
        player = Player(game, game_dir)
        closed = False
        try:
            notes.append(drive(game, player))
        except CheckFailed as failure:
            notes.append("stopped: %s" % str(failure)[:160])
        if game.running() and game.window is not None:
            try:
                close_window(game.x.display, game.window)
                closed = True
            except (CheckFailed, OSError) as failure:
                notes.append("close: %s" % str(failure)[:120])
        # A game that is ending (a crash being reported, say) gets its time to end.
        try:
            wait_for("the game to end", lambda: not game.running(), EXIT_TIMEOUT)
        except CheckFailed:
            pass
        hung = game.running()
        game.stop()
        status = game.process.returncode
        lines = stderr_lines(game)
    ours = [line for line in lines if line.startswith("zorvane: ")]
    if hung:
        outcome = "hung"
    elif status < 0:
        outcome = "crashed"
    elif closed and status == 0:
        outcome = "ran on"
    elif status == 1 and len(ours) == 1:
        outcome = "one line"
    elif ours:
        outcome = "unclear"
    else:
        outcome = "silent"
    return outcome, notes, lines, status


def list_scores(game_dir, data_home):
    """(scores listed, status, stderr) of `zorvane --scores` on the run's table, no fault."""
    env = dict(os.environ, XDG_DATA_HOME=data_home)
    for name in list(env):
        if name.startswith("ZORVANE_FAULT_") or name in ("LD_PRELOAD", "DISPLAY"):
            env.pop(name)
    listed = subprocess.run([os.path.join(game_dir, "zorvane"), "--scores"], cwd=game_dir,
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=60)
    scores = [int(line.split()[1]) for line in listed.stdout.decode().splitlines()[1:]
              if len(line.split()) > 1 and line.split()[1].isdigit()]
    return scores, listed.returncode, listed.stderr.decode(errors="replace").strip()


def verify_replays(game_dir, data_home):
    """`zorvane --verify all`, when this build has it: None when it has not, else
    (status, stderr)."""
    env = dict(os.environ, XDG_DATA_HOME=data_home)
    env.pop("LD_PRELOAD", None)
    env.pop("DISPLAY", None)
    usage = subprocess.run([os.path.join(game_dir, "zorvane"), "--help"], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=30)
    if b"--verify" not in usage.stdout:
        return None
    result = subprocess.run([os.path.join(game_dir, "zorvane"), "--verify", "all"],
                            cwd=game_dir, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=300)
    return result.returncode, result.stderr.decode(errors="replace").strip()[:200]


def judge_table(game_dir, data_home):
    """What became of the seeded rows: a list of problems, empty when all are kept."""
    folder = os.path.join(data_home, "zorvane")
    problems = []
    table = os.path.join(folder, "scores.db")
    in_file, _sound = read_table(table) if os.path.exists(table) else ([], False)
    missing = [s for s in SEEDED_SCORES if s not in in_file]
    if missing:
        problems.append("rows %s are not in the file" % missing)
    listed, status, said = list_scores(game_dir, data_home)
    missing = [s for s in SEEDED_SCORES if s not in listed]
    if missing:
        problems.append("--scores (status %d) does not list %s%s"
                        % (status, missing, ": " + said if said else ""))
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.startswith("scores.db.damaged-") and not name.endswith(("-wal", "-shm",
                                                                         "-journal")):
            scores, sound = read_table(os.path.join(folder, name))
            if sound:
                problems.append("a sound table was set aside as %s (%d rows)"
                                % (name, len(scores)))
    return problems


def backtrace(fault_log, library, game_binary):
    """The frames the library wrote for a crash, innermost first, from the crash on (the
    library's handler and the kernel's return to it left out); the game's own frames are named
    by addr2line where it is installed: function and source line."""
    if not os.path.exists(fault_log):
        return []
    frames = []
    inside = False
    with open(fault_log, errors="replace") as f:
        for line in f:
            if line.startswith("crash:"):
                inside = True
                frames = []
            elif line.startswith("end of backtrace"):
                inside = False
            elif inside:
                frames.append(line.strip())
    # The handler's own frames come first: the fault library, then the kernel's return to it
    # in the C library. When the stack ran out, the fault library's own logging and the C
    # library may come next; the crash is laid at the first frame of anything else.
    handler = os.path.basename(library) + "("
    while frames and (handler in frames[0] or "/libc.so.6(" in frames[0]):
        frames.pop(0)
    return [name_game_frame(frame, game_binary) for frame in frames]


def name_game_frame(frame, game_binary):
    """`zorvane(+0x15220)[...]` as `zorvane AudioDevice::loadEffect at AudioDevice.cpp:133`."""
    found = re.match(r"(\S*/)?zorvane\((\w*)\+(0x[0-9a-f]+)\)", frame)
    if not found or not shutil.which("addr2line"):
        return frame.split("[")[0]
    address = found.group(3)
    if found.group(2):
        return "zorvane(%s+%s)" % (found.group(2), address)
    named = subprocess.run(["addr2line", "-f", "-C", "-e", game_binary, address],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    lines = named.stdout.decode(errors="replace").splitlines()
    if len(lines) < 2 or lines[0] == "??":
        return frame.split("[")[0]
    return "zorvane %s at %s" % (lines[0].split("(")[0], os.path.basename(lines[1]))


def is_known_crash(frames, known):
    """Whether a crash is one of the library crashes in `known` [(object, place)]: it happened
    inside that object, and the place is on the way to it. A place is an exported function
    (`Mix_AllocateChannels`) or, in a library without symbols, an offset into it (`+0x344e2`)."""
    if not frames or re.search(r"(^|/)zorvane[ (]", frames[0]):
        return False
    for obj, place in known:
        mark = "/%s(%s)" % (obj, place) if place.startswith("+") else "/%s(%s+" % (obj, place)
        if "/%s(" % obj in frames[0] and any(mark in frame for frame in frames):
            return True
    return False


def faults_injected(fault_log):
    if not os.path.exists(fault_log):
        return 0
    with open(fault_log, errors="replace") as f:
        return sum(1 for line in f if line.startswith("failed:"))


class Run:
    def __init__(self, family, nth):
        self.family = family
        self.nth = nth
        self.outcome = None
        self.known_crash = False
        self.lost = []
        self.notes = []
        self.lines = []
        self.frames = []
        self.status = None
        self.dir = None

    def passed(self):
        """Ran on or ended with a line (clear or not), or crashed in a known library path;
        and kept every seeded row."""
        settled = (self.outcome in ("ran on", "one line", "unclear", "not reached")
                   or self.outcome == "crashed" and self.known_crash)
        return settled and not self.lost


def run_once(run, game_dir, work_dir, library, known, seed):
    kind, where, errno_name, times = run.family
    slug = re.sub(r"[^A-Za-z0-9.]+", "-", "%s-%s-%s-%s-%d" % (kind, where, errno_name,
                                                                times, run.nth)).strip("-")
    run.dir = os.path.join(work_dir, "runs", slug)
    shutil.rmtree(run.dir, ignore_errors=True)
    os.makedirs(run.dir)
    game = os.path.join(run.dir, "game")
    scratch_copy(game_dir, game)
    data_home = os.path.join(run.dir, "data")
    os.makedirs(os.path.join(data_home, "zorvane"))
    for name in ("scores.db", "scores.db-wal"):
        shutil.copyfile(os.path.join(seed, name), os.path.join(data_home, "zorvane", name))
    fault_log = os.path.join(run.dir, "faults.log")
    env = {"LD_PRELOAD": library, "ZORVANE_FAULT_CALL": kind, "ZORVANE_FAULT_WHERE": where,
           "ZORVANE_FAULT_NTH": str(run.nth), "ZORVANE_FAULT_ERRNO": errno_name,
           "ZORVANE_FAULT_TIMES": str(times), "ZORVANE_FAULT_LOG": fault_log}
    outcome, run.notes, run.lines, run.status = run_game(game, run.dir, data_home, env)
    run.lost = judge_table(game, data_home)
    verified = verify_replays(game, data_home)
    if verified is not None and verified[0] != 0:
        run.notes.append("--verify all: status %d: %s" % verified)
    if outcome == "crashed":
        run.frames = backtrace(fault_log, library, os.path.join(game, "zorvane"))
        run.known_crash = is_known_crash(run.frames, known)
    if outcome in ("ran on",) and faults_injected(fault_log) == 0:
        outcome = "not reached"
    run.outcome = outcome
    shutil.rmtree(game, ignore_errors=True)
    if run.passed():
        shutil.rmtree(run.dir, ignore_errors=True)
    return run


# ---------------------------------------------------------------------------------------------
# The count run and the families.


def count_calls(game_dir, work_dir, library, seed):
    """Plays one game with every call counted; returns {(kind, where): count}."""
    for attempt in (1, 2):
        run_dir = os.path.join(work_dir, "count-%d" % attempt)
        shutil.rmtree(run_dir, ignore_errors=True)
        os.makedirs(run_dir)
        game = os.path.join(run_dir, "game")
        scratch_copy(game_dir, game)
        data_home = os.path.join(run_dir, "data")
        os.makedirs(os.path.join(data_home, "zorvane"))
        for name in ("scores.db", "scores.db-wal"):
            shutil.copyfile(os.path.join(seed, name), os.path.join(data_home, "zorvane", name))
        counts_file = os.path.join(run_dir, "counts.tsv")
        env = {"LD_PRELOAD": library, "ZORVANE_FAULT_COUNTS": counts_file}
        outcome, notes, lines, _status = run_game(game, run_dir, data_home, env)
        if outcome == "ran on" and "game over" in notes and os.path.exists(counts_file):
            counts = {}
            with open(counts_file) as f:
                for line in f:
                    kind, where, n = line.rstrip("\n").split("\t")
                    if where.startswith("path:"):
                        where = "path:" + normalise_path(where[5:], run_dir)
                    counts[(kind, where)] = counts.get((kind, where), 0) + int(n)
            shutil.rmtree(run_dir, ignore_errors=True)
            return counts
        log("the count run did not play through (%s, %s, %s); again" % (outcome, notes, lines))
    raise SystemExit("campaign.py: no count run played through to the game-over screen")


def normalise_path(path, run_dir):
    """A counted path as the suffix that names it in every run: the table's files by their
    folder, the game's files by their extension."""
    for suffix in PATH_SUFFIXES:
        if path.endswith(suffix):
            return suffix
    return path


def sample(count, cap):
    """The values of N tried out of 1..count: all of them when few, else the first few, the
    last, and a spread between."""
    if count <= cap:
        return list(range(1, count + 1))
    head = list(range(1, min(4, cap // 3) + 1))
    rest = cap - len(head) - 1
    spread = [head[-1] + (count - head[-1]) * (i + 1) // (rest + 1) for i in range(rest)]
    return sorted(set(head + spread + [count]))


def families_of(counts, full):
    """(family, count) for every kind of call from one of OBJECTS or on one of PATH_SUFFIXES;
    in the full campaign with each of its errnos, and the memory calls also failing for good
    from N on (times 0)."""
    found = []
    for (kind, where), n in sorted(counts.items()):
        name = where.split(":", 1)[1]
        if where.startswith("object:") and name not in OBJECTS:
            continue
        if where.startswith("path:") and name not in PATH_SUFFIXES:
            continue
        errnos = ERRNOS[kind] if full else ERRNOS[kind][:1]
        for errno_name in errnos:
            found.append(((kind, where, errno_name, 1), n))
        if full and kind in MEMORY_CALLS and where.startswith("object:"):
            found.append(((kind, where, "ENOMEM", 0), n))
    return found


def read_known_crashes(path):
    """The (object, symbol) pairs in the ```known-crashes block of docs/FAULTS.md."""
    known = []
    inside = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("```known-crashes"):
                inside = True
            elif line.startswith("```"):
                inside = False
            elif inside and line.strip() and not line.startswith("#"):
                obj, symbol = line.split()[:2]
                known.append((obj, symbol))
    return known


# ---------------------------------------------------------------------------------------------
# Campaigns and their table.


def family_name(family):
    kind, where, errno_name, times = family
    return "%s %s %s%s" % (kind, where, errno_name, "" if times == 1 else " from N on")


def table(runs, families):
    header = ("| family (call, where, errno) | calls | runs | ran on | one line | unclear | "
              "crashed (known) | hung | silent | lost/set aside | not reached | driver error |")
    rows = [header, "|" + "---|" * 12]
    totals = [0] * 10
    for family, count in families:
        mine = [r for r in runs if r.family == family]
        if not mine:
            continue
        cells = [len(mine)] + [sum(1 for r in mine if r.outcome == o) for o in OUTCOMES]
        known = sum(1 for r in mine if r.outcome == "crashed" and r.known_crash)
        lost = sum(1 for r in mine if r.lost)
        values = cells[:7] + [lost] + cells[7:]
        for i, v in enumerate(values):
            totals[i] += v
        shown = [str(v) for v in values]
        shown[4] = "%d (%d)" % (cells[4], known) if cells[4] else "0"
        rows.append("| %s | %d | %s |" % (family_name(family), count, " | ".join(shown)))
    all_known = sum(1 for r in runs if r.outcome == "crashed" and r.known_crash)
    shown = [str(v) for v in totals]
    shown[4] = "%d (%d)" % (totals[4], all_known)
    rows.append("| **all** | | %s |" % " | ".join(shown))
    return "\n".join(rows)


def details(runs):
    out = []
    for r in runs:
        if r.outcome == "ran on" and not r.lost and not r.lines:
            continue
        if r.outcome == "not reached":
            continue
        said = [line for line in r.lines if line.startswith("zorvane: ")]
        text = "- %s, N=%d: %s%s (status %s)" % (
            family_name(r.family), r.nth, r.outcome,
            " (known)" if r.outcome == "crashed" and r.known_crash else "", r.status)
        if said:
            text += "; says %r" % said[0][:150]
        if len(said) > 1:
            text += " and %d more" % (len(said) - 1)
        if r.lost:
            text += "; LOST: " + "; ".join(r.lost)
        if r.frames:
            text += "; crashed at " + " < ".join(
                frame if frame.startswith("zorvane") else os.path.basename(frame)
                for frame in r.frames[:4])
        if r.outcome not in ("ran on", "one line") and r.notes:
            text += "; " + "; ".join(r.notes)
        out.append(text)
    return "\n".join(out)


def campaign(mode, game_dir, work_dir, library, known_path, report=None):
    jobs = max(1, min(2, int(os.environ.get("FAULTS_JOBS", "2"))))
    if mode == "full":
        cap = int(os.environ.get("FAULTS_RUNS_PER_FAMILY", "6"))
    else:
        cap = int(os.environ.get("FAULTS_QUICK_RUNS", "3"))
    known = read_known_crashes(known_path)
    seed = os.path.join(work_dir, "seed")
    make_seed(seed)
    started = time.monotonic()
    counts = count_calls(game_dir, work_dir, library, seed)
    if mode == "full":
        families = families_of(counts, True)
    else:
        families = [((kind, where, errno_name, 1), counts.get((kind, where), 0))
                    for kind, where, errno_name in QUICK_FAMILIES]
        for family, n in families:
            if n == 0:
                raise SystemExit("campaign.py: a normal game makes no %s call %s"
                                 % (family[0], family[1]))
    runs = [Run(family, nth) for family, n in families for nth in sample(n, cap)]
    log("%d families, %d runs, %d at a time" % (len(families), len(runs), jobs))
    done = [0]
    lock = threading.Lock()

    def one(run):
        try:
            run_once(run, game_dir, work_dir, library, known, seed)
        except Exception as error:  # a fault of the driver's own, never taken for the game's
            run.outcome = "driver error"
            run.notes.append("driver: %r" % error)
        with lock:
            done[0] += 1
            log("[%d/%d] %s N=%d: %s%s%s" % (
                done[0], len(runs), family_name(run.family), run.nth, run.outcome,
                " (known)" if run.known_crash else "", " LOST" if run.lost else ""))
        return run

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(one, runs))
    minutes = (time.monotonic() - started) / 60.0
    text = "%s\n\n%d runs in %.0f minutes, %d at a time.\n\n%s\n" % (
        table(runs, families), len(runs), minutes, jobs, details(runs))
    log("\n" + text)
    if report:
        with open(report, "w", encoding="utf-8") as f:
            f.write("# Fault campaign\n\n" + text)
        log("written to %s" % report)
    failed = [r for r in runs if not r.passed()]
    for r in failed:
        log("FAILED: %s N=%d: %s%s (kept in %s)" % (family_name(r.family), r.nth, r.outcome,
                                                    "; " + "; ".join(r.lost) if r.lost else "",
                                                    r.dir))
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 6 and argv[1] == "quick":
        _, _, game_dir, work_dir, library, known = argv[:6]
        return campaign("quick", os.path.abspath(game_dir), os.path.abspath(work_dir),
                        os.path.abspath(library), known)
    if len(argv) == 7 and argv[1] == "full":
        _, _, game_dir, work_dir, library, known, report = argv
        return campaign("full", os.path.abspath(game_dir), os.path.abspath(work_dir),
                        os.path.abspath(library), known, report)
    if len(argv) >= 9 and argv[1] == "one":
        game_dir, work_dir, library, known = (os.path.abspath(a) for a in argv[2:6])
        errno_name = argv[9] if len(argv) > 9 else ERRNOS[argv[6]][0]
        times = int(argv[10]) if len(argv) > 10 else 1
        seed = os.path.join(work_dir, "seed")
        make_seed(seed)
        run = run_once(Run((argv[6], argv[7], errno_name, times), int(argv[8])), game_dir,
                       work_dir, library, read_known_crashes(known), seed)
        log("%s; %s; %s; %s; %s" % (run.outcome, run.notes, run.lines, run.lost, run.frames))
        return 0 if run.passed() else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main(sys.argv))
