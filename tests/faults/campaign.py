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
`zorvane --scores`; a game that was not kept must leave the history byte for byte. Each run is
sorted:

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
N tried in one family (the full campaign; every read of the history's files is failed, none
left out), FAULTS_QUICK_RUNS the same for the quick pass, FAULTS_ONLY a pattern of the families
the full campaign runs ("scores.db" for the history's).

Both passes then run the commands that only read the history (--scores, --verify all,
--export), each with every one of its reads of scores.db failed in turn, and require each to
list or end with one line and to leave every file of the history byte for byte.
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

# The rows every run starts with, in a history as the game leaves it: the file alone, written
# with a rollback journal that is gone at each commit. The four best keep a real recording (the
# golden replays), which lies on overflow pages that SQLite's check walks. Their scores are odd, so a
# game's own score (whole bonuses) never equals one of them.
GOLDEN = os.path.join(HERE, os.pardir, "replay", "golden", "games")
SEEDED = [(7001 + 2 * i, 1765000000 + 100 * i, 30.0 + i, 100.0 + 10 * i) for i in range(13)]
SEEDED_REPLAYS = ("real-input.zrp", "scripted-11.zrp", "scripted-23.zrp", "scripted-57.zrp")
SEEDED_SCORES = sorted(row[0] for row in SEEDED)

# The table as the game makes it (src/history/HistoryFile.cpp): the same statement, application
# id and version, or the game takes the file for someone else's.
CREATE_TABLE = ("CREATE TABLE games (id INTEGER PRIMARY KEY, score INTEGER NOT NULL, ended_at "
                "INTEGER NOT NULL, seconds REAL NOT NULL, ink REAL NOT NULL, replay BLOB)")
APPLICATION_ID = 0x5a52564e
SCHEMA_VERSION = 2

# The history's files, whose every read is failed in turn (no sampling), and the commands that
# only read it, each run with every one of its reads of the file failed in turn.
HISTORY_FILES = ("path:/zorvane/scores.db", "path:/zorvane/scores.db-journal")
READERS = (("--scores",), ("--verify", "all"), ("--export", "1", "exported.zrp"))

# The objects whose calls are failed, as the loader names them.
OBJECTS = ("zorvane", "libfreetype.so.6", "libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0",
           "libsqlite3.so.0")
# The files whose calls are failed, by the end of their path: the table, its log and shared
# memory, and each kind of game file.
PATH_SUFFIXES = ("/zorvane/scores.db", "/zorvane/scores.db-journal", "/zorvane/scores.db-wal",
                 "/zorvane/scores.db-shm", ".tga", ".ttf", ".wav", ".mp3")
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
    ("pread", "path:/zorvane/scores.db", "EIO"),
    ("malloc", "object:libSDL2_mixer-2.0.so.0", "ENOMEM"),
    ("realloc", "object:libSDL2_mixer-2.0.so.0", "ENOMEM"),
    ("malloc", "object:libfreetype.so.6", "ENOMEM"),
    ("open", "path:/zorvane/scores.db", "EACCES"),
    ("pwrite", "path:/zorvane/scores.db-journal", "ENOSPC"),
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
    """Writes scores.db holding the seeded rows into `folder`, as the game leaves it."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    path = os.path.join(folder, "scores.db")
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA journal_mode = DELETE")
    db.execute("BEGIN")
    db.execute(CREATE_TABLE)
    db.execute("PRAGMA application_id = %d" % APPLICATION_ID)
    db.execute("PRAGMA user_version = %d" % SCHEMA_VERSION)
    for i, row in enumerate(SEEDED):
        replay = None
        best = len(SEEDED) - 1 - i  # the best games keep the recordings, the best of all first
        if best < len(SEEDED_REPLAYS):
            with open(os.path.join(GOLDEN, SEEDED_REPLAYS[best]), "rb") as f:
                replay = f.read()
        db.execute("INSERT INTO games (score, ended_at, seconds, ink, replay) "
                   "VALUES (?, ?, ?, ?, ?)", row + (replay,))
    db.execute("COMMIT")
    db.close()
    scores, sound = read_table(path)
    if sorted(scores) != SEEDED_SCORES or not sound or len(os.listdir(folder)) != 1:
        raise SystemExit("campaign.py: the seeded table %s holds %s" % (folder, scores))


def read_table(path):
    """(scores, sound) of the table at `path`, read from a copy so that nothing of the original
    changes (a journal a killed write left is rolled back in the copy alone); sound is whether
    SQLite's integrity check passes."""
    scratch = path + ".reading"
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    try:
        for suffix in ("", "-journal"):
            if os.path.isfile(path + suffix):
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


def folder_bytes(folder):
    """{name: bytes} of every file in `folder`, to tell whether anything in it changed."""
    found = {}
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        full = os.path.join(folder, name)
        with open(full, "rb") if os.path.isfile(full) else open(os.devnull, "rb") as f:
            found[name] = f.read()
    return found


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
        close_failed = False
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
                close_failed = True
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
    if hung and close_failed:
        outcome = "driver error"  # the window was never asked to close (its X server is gone)
    elif hung:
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


def judge_table(game_dir, data_home, seed):
    """What became of the seeded rows: a list of problems, empty when all are kept. A game that
    was not kept leaves the history byte for byte as it was."""
    folder = os.path.join(data_home, "zorvane")
    problems = []
    table = os.path.join(folder, "scores.db")
    in_file, _sound = read_table(table) if os.path.exists(table) else ([], False)
    missing = [s for s in SEEDED_SCORES if s not in in_file]
    if missing:
        problems.append("rows %s are not in the file" % missing)
    if sorted(in_file) == SEEDED_SCORES and folder_bytes(folder) != folder_bytes(seed):
        problems.append("the game was not kept, and the history changed: %s"
                        % sorted(folder_bytes(folder)))
    # --scores lists the ten best of what the file holds.
    listed, status, said = list_scores(game_dir, data_home)
    best = sorted(in_file, reverse=True)[:10]
    if listed != best:
        problems.append("--scores (status %d) lists %s, not %s%s"
                        % (status, listed, best, ": " + said if said else ""))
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
    shutil.copyfile(os.path.join(seed, "scores.db"),
                    os.path.join(data_home, "zorvane", "scores.db"))
    fault_log = os.path.join(run.dir, "faults.log")
    env = {"LD_PRELOAD": library, "ZORVANE_FAULT_CALL": kind, "ZORVANE_FAULT_WHERE": where,
           "ZORVANE_FAULT_NTH": str(run.nth), "ZORVANE_FAULT_ERRNO": errno_name,
           "ZORVANE_FAULT_TIMES": str(times), "ZORVANE_FAULT_LOG": fault_log}
    outcome, run.notes, run.lines, run.status = run_game(game, run.dir, data_home, env)
    run.lost = judge_table(game, data_home, seed)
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
        shutil.copyfile(os.path.join(seed, "scores.db"),
                        os.path.join(data_home, "zorvane", "scores.db"))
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
# The commands that only read the history, with every read of it failed in turn.


class ReaderRun:
    def __init__(self, command, nth):
        self.command = command
        self.nth = nth
        self.outcome = None
        self.lines = []
        self.changed = []

    def passed(self):
        """Listed or ended with one line, and left every file of the history as it was."""
        return self.outcome in ("ran on", "one line", "not reached") and not self.changed


def run_reader(game_dir, run_dir, library, seed, command, env_faults):
    """Runs `zorvane COMMAND` on a fresh copy of the seeded history with the faults of
    `env_faults`; returns (outcome, stderr lines, what changed in the history's folder)."""
    shutil.rmtree(run_dir, ignore_errors=True)
    folder = os.path.join(run_dir, "data", "zorvane")
    os.makedirs(folder)
    shutil.copyfile(os.path.join(seed, "scores.db"), os.path.join(folder, "scores.db"))
    before = folder_bytes(folder)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(run_dir, "data"), LD_PRELOAD=library,
               **env_faults)
    env.pop("DISPLAY", None)
    try:
        done = subprocess.run([os.path.join(game_dir, "zorvane")] + list(command), cwd=run_dir,
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=120)
    except subprocess.TimeoutExpired:
        return "hung", [], []
    lines = [line for line in done.stderr.decode(errors="replace").splitlines() if line.strip()]
    ours = [line for line in lines if line.startswith("zorvane: ")]
    after = folder_bytes(folder)
    changed = ["%s %s" % (name, "changed" if name in after else "gone")
               for name in sorted(set(before) | set(after)) if before.get(name) != after.get(name)]
    if done.returncode < 0:
        outcome = "crashed"
    elif done.returncode == 0:
        outcome = "ran on"
    elif len(ours) == 1 and len(lines) == 1:
        outcome = "one line"
    elif ours:
        outcome = "unclear"
    else:
        outcome = "silent"
    return outcome, lines, changed


def reader_runs(game_dir, work_dir, library, seed, jobs):
    """Each command of READERS, counted once, then run with each of its reads of scores.db
    failed with EIO in turn."""
    runs = []
    for command in READERS:
        slug = command[0].strip("-")
        counts_file = os.path.join(work_dir, "readers", slug + "-counts.tsv")
        os.makedirs(os.path.dirname(counts_file), exist_ok=True)
        outcome, lines, changed = run_reader(game_dir, os.path.join(work_dir, "readers", slug),
                                             library, seed, command,
                                             {"ZORVANE_FAULT_COUNTS": counts_file})
        if outcome != "ran on" or changed:
            raise SystemExit("campaign.py: %s does not run without a fault: %s %s %s"
                             % (" ".join(command), outcome, lines, changed))
        reads = 0
        with open(counts_file) as f:
            for line in f:
                kind, where, n = line.rstrip("\n").split("\t")
                if kind in ("pread", "read") and where.endswith("/zorvane/scores.db"):
                    reads += int(n)
        runs += [ReaderRun(command, nth) for nth in range(1, reads + 1)]
    log("history readers: %d runs" % len(runs))

    def one(run):
        run_dir = os.path.join(work_dir, "readers", "%s-%d" % (run.command[0].strip("-"),
                                                                run.nth))
        run.outcome, run.lines, run.changed = run_reader(
            game_dir, run_dir, library, seed, run.command,
            {"ZORVANE_FAULT_CALL": "pread", "ZORVANE_FAULT_WHERE": "path:/zorvane/scores.db",
             "ZORVANE_FAULT_NTH": str(run.nth), "ZORVANE_FAULT_ERRNO": "EIO",
             "ZORVANE_FAULT_LOG": os.path.join(run_dir + ".log")})
        if run.outcome == "ran on" and faults_injected(run_dir + ".log") == 0:
            run.outcome = "not reached"
        if run.passed():
            shutil.rmtree(run_dir, ignore_errors=True)
            if os.path.exists(run_dir + ".log"):
                os.remove(run_dir + ".log")
        return run

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(one, runs))
    return runs


def readers_table(runs):
    outcomes = ("ran on", "one line", "unclear", "crashed", "hung", "silent", "not reached")
    rows = ["| command, every read of scores.db failed with EIO in turn | runs | "
            + " | ".join(outcomes) + " | history changed |", "|" + "---|" * (len(outcomes) + 3)]
    for command in READERS:
        mine = [r for r in runs if r.command == command]
        cells = [sum(1 for r in mine if r.outcome == o) for o in outcomes]
        rows.append("| `zorvane %s` | %d | %s | %d |" % (
            " ".join(command), len(mine), " | ".join(str(c) for c in cells),
            sum(1 for r in mine if r.changed)))
    said = sorted({line for r in runs for line in r.lines if line.startswith("zorvane: ")})
    return "\n".join(rows) + "\n\nWhat they said:\n\n" + "\n".join(
        "- %s" % line[:200] for line in said[:20])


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
        # FAULTS_ONLY: a pattern of the families to run, "scores.db" for the history's.
        only = os.environ.get("FAULTS_ONLY")
        if only:
            families = [(f, n) for f, n in families if re.search(only, family_name(f))]
    else:
        families = [((kind, where, errno_name, 1), counts.get((kind, where), 0))
                    for kind, where, errno_name in QUICK_FAMILIES]
        for family, n in families:
            if n == 0:
                raise SystemExit("campaign.py: a normal game makes no %s call %s"
                                 % (family[0], family[1]))
    # Every read of the history's files is failed in turn, none left out.
    runs = [Run(family, nth) for family, n in families
            for nth in (range(1, n + 1) if mode == "full" and family[0] in ("pread", "read")
                        and family[1] in HISTORY_FILES else sample(n, cap))]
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
    readers = reader_runs(game_dir, work_dir, library, seed, jobs)
    minutes = (time.monotonic() - started) / 60.0
    text = "%s\n\n%d runs in %.0f minutes, %d at a time.\n\n%s\n\n%s\n" % (
        table(runs, families), len(runs), minutes, jobs, details(runs), readers_table(readers))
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
    failed_readers = [r for r in readers if not r.passed()]
    for r in failed_readers:
        log("FAILED: %s with read %d of scores.db failed: %s; %s" % (
            " ".join(r.command), r.nth, r.outcome, "; ".join(r.lines + r.changed)[:300]))
    return 1 if failed or failed_readers else 0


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
