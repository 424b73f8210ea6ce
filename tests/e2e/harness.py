"""Runs the real zorvane binary under its own X server and plays it from outside.

The game is started as a player would start it, from its folder, under a fresh Xvfb. Input goes
in through the X server with xdotool; the screen comes back with xwd and is decoded here. Every
wait polls for the expected picture with a deadline, so a slow machine only makes a check take
longer, never fail.
"""

import ctypes
import math
import os
import shutil
import signal
import socket
import struct
import subprocess
import threading
import time

WINDOW_TITLE = "Zorvane - Oskent, Brantleworks"
PIXELS_PER_UNIT = 1024 / 100.0  # 10.24: the window shows x -50..50, y 0..75

WHITE = (255, 255, 255)


class CheckFailed(Exception):
    """A check saw something other than what the game should show."""


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def to_world(px, py):
    """World point of window pixel (px, py), as the game maps the pointer."""
    return 37.5 * (px - 512) / 384.0, 37.5 - 37.5 * (py - 384) / 384.0


def to_pixel(x, y):
    """Window pixel of world point (x, y): pixel (0, 0) is world (-50, 75), y grows upward."""
    return (x + 50.0) * PIXELS_PER_UNIT, (75.0 - y) * PIXELS_PER_UNIT


STAGE_WIDTH, STAGE_HEIGHT = 1024, 768


def fit_stage(width, height):
    """Where the game shows its 1024 x 768 stage in a window of width x height: the largest
    4:3 rectangle that fits, centred, as (x, y, w, h) in window pixels."""
    scale = min(width / STAGE_WIDTH, height / STAGE_HEIGHT)
    w = min(width, max(1, int(STAGE_WIDTH * scale + 0.5)))
    h = min(height, max(1, int(STAGE_HEIGHT * scale + 0.5)))
    return (width - w) // 2, (height - h) // 2, w, h


def stage_to_window(stage, sx, sy):
    """The window pixel that shows stage pixel (sx, sy) of a stage lying at `stage`."""
    x, y, w, h = stage
    return (x + int(math.ceil(sx * w / float(STAGE_WIDTH))),
            y + int(math.ceil(sy * h / float(STAGE_HEIGHT))))


def log(message):
    print("  %s" % message, flush=True)


def wait_for(what, probe, timeout, interval=0.05):
    """Calls probe until it returns something truthy and returns that; fails after `timeout`
    seconds, naming `what` it waited for."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# ---------------------------------------------------------------------------------------------
# Pictures: the screen as read back from the X server, and the game's own Targa files.


class Image:
    """An RGB picture, top row first, as one bytes object of width * height * 3."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        x = min(max(int(x), 0), self.width - 1)
        y = min(max(int(y), 0), self.height - 1)
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def stage(self, box):
        """The part (x, y, w, h) of this picture seen as the 1024 x 768 stage, each stage
        pixel read from the window pixel that shows it; the picture itself when it is the
        stage."""
        if tuple(box) == (0, 0, self.width, self.height) == (0, 0, STAGE_WIDTH, STAGE_HEIGHT):
            return self
        return StageView(self, box)


class StageView:
    """The stage as a window of another size shows it: pixel(x, y) in stage pixels, read from
    the window pixel that shows it. Only the pixels asked for are read."""

    def __init__(self, shown, box):
        self.shown = shown
        self.box = box
        self.width = STAGE_WIDTH
        self.height = STAGE_HEIGHT

    def pixel(self, x, y):
        x0, y0, w, h = self.box
        x = min(max(int(x), 0), STAGE_WIDTH - 1)
        y = min(max(int(y), 0), STAGE_HEIGHT - 1)
        return self.shown.pixel(x0 + x * w // STAGE_WIDTH, y0 + y * h // STAGE_HEIGHT)


def decode_xwd(data):
    """Decodes a ZPixmap XWD dump of a 24- or 32-bit TrueColor window into an Image."""
    header = struct.unpack(">25I", data[:100])
    header_size, _version, pixmap_format, depth, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask = header[14], header[15], header[16]
    ncolors = header[19]
    if pixmap_format != 2 or depth < 24 or bits_per_pixel not in (24, 32):
        raise CheckFailed("unexpected xwd format %d, depth %d, %d bpp"
                          % (pixmap_format, depth, bits_per_pixel))
    offset = header_size + ncolors * 12
    step = bits_per_pixel // 8

    # Byte position of each channel within one pixel, from its mask and the byte order.
    def byte_of(mask):
        shift = (mask & -mask).bit_length() - 1
        index = shift // 8
        return index if byte_order == 0 else step - 1 - index

    r, g, b = byte_of(red_mask), byte_of(green_mask), byte_of(blue_mask)
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line:offset + y * bytes_per_line + width * step]
        out = bytearray(width * 3)
        out[0::3] = line[r::step]
        out[1::3] = line[g::step]
        out[2::3] = line[b::step]
        rows.append(bytes(out))
    return Image(width, height, b"".join(rows))


def read_tga(path):
    """Reads an uncompressed or run-length-encoded 24/32-bit Targa file into an Image.

    Honours the descriptor's row order bit, so the result is upright as the game shows it.
    """
    with open(path, "rb") as f:
        data = f.read()
    id_length, _cmap_type, kind = data[0], data[1], data[2]
    width, height, bits, descriptor = struct.unpack("<HHBB", data[12:18])
    step = bits // 8
    expect(kind in (2, 10) and step in (3, 4), "%s: unsupported Targa picture" % path)
    pos = 18 + id_length
    count = width * height
    if kind == 2:
        raw = data[pos:pos + count * step]
    else:
        out = bytearray()
        while len(out) < count * step:
            packet = data[pos]
            pos += 1
            n = (packet & 0x7F) + 1
            if packet & 0x80:
                out += data[pos:pos + step] * n
                pos += step
            else:
                out += data[pos:pos + n * step]
                pos += n * step
        raw = bytes(out[:count * step])
    rgb = bytearray(count * 3)
    rgb[0::3] = raw[2::step]
    rgb[1::3] = raw[1::step]
    rgb[2::3] = raw[0::step]
    line = width * 3
    rows = [bytes(rgb[y * line:(y + 1) * line]) for y in range(height)]
    alpha_line = [bytes(raw[y * width * step + 3:(y + 1) * width * step:step])
                  for y in range(height)] if step == 4 else None
    if not descriptor & 0x20:
        rows.reverse()  # stored bottom row first
        if alpha_line:
            alpha_line.reverse()
    image = Image(width, height, b"".join(rows))
    image.alpha = b"".join(alpha_line) if alpha_line else None  # top row first, 32-bit only
    return image


def is_pink(p):
    """The ropes' colour, (255, 0, 234), give or take a little."""
    return p[0] > 200 and p[1] < 90 and p[2] > 170 and abs(p[0] - p[2]) < 70


def is_meter_red(p):
    return p[0] > 200 and p[1] < 60 and p[2] < 60


def mean_difference(screen, picture, box=None, step=16, skip=None):
    """Mean per-channel difference between the screen and a picture stretched over it,
    over a grid of samples inside box (x0, y0, x1, y1) in window pixels, leaving out the
    screen pixels for which skip(pixel) holds."""
    x0, y0, x1, y1 = box or (0, 0, screen.width, screen.height)
    total = 0
    n = 0
    for y in range(y0 + step // 2, y1, step):
        py = y * picture.height // screen.height
        for x in range(x0 + step // 2, x1, step):
            px = x * picture.width // screen.width
            a = screen.pixel(x, y)
            if skip is not None and skip(a):
                continue
            b = picture.pixel(px, py)
            total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
            n += 1
    return total / (3.0 * n) if n else 255.0


def white_fraction(screen, box=None, step=8):
    x0, y0, x1, y1 = box or (0, 0, screen.width, screen.height)
    white = 0
    n = 0
    for y in range(y0 + step // 2, y1, step):
        for x in range(x0 + step // 2, x1, step):
            white += screen.pixel(x, y) == WHITE
            n += 1
    return white / float(n)


def black_bands(shown):
    """Whether the window shows nothing but black round the stage (sampled every 8 pixels)."""
    x0, y0, w, h = fit_stage(shown.width, shown.height)
    for y in range(0, shown.height, 8):
        for x in range(0, shown.width, 8):
            inside = x0 <= x < x0 + w and y0 <= y < y0 + h
            if not inside and shown.pixel(x, y) != (0, 0, 0):
                return False
    return True


def cpu_seconds(pid):
    """The CPU time a process has used so far, all its threads, user and system."""
    with open("/proc/%d/stat" % pid, encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are the 14th and 15th fields; fields[0] here is the 3rd (the state).
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# ---------------------------------------------------------------------------------------------
# The X server and the game.


def _die_with_parent():
    """Runs in each child before exec: a killed check (a test timeout) takes its X server and
    game with it instead of leaving them behind."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class XServer:
    """A private Xvfb; -displayfd lets the server pick a free display number itself."""

    def __init__(self, size="1280x1024"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.process.kill()
            raise CheckFailed("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def stop(self):
        end_process(self.process)


def end_process(process):
    """Asks a helper program (a server, a window manager) to end, and kills it when it has not
    ended ten seconds later. One that never started, or has ended already, is left alone."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Game:
    """One run of the game binary in `game_dir`, with its own X server (or desktop) and audio
    file.

    audio: "disk" writes the mixed output to self.audio_file; any other value is passed as
    SDL_AUDIODRIVER unchanged. data_home: the XDG_DATA_HOME the game keeps its table of past
    games under; by default a folder of the check's own. args: extra command-line arguments.
    game_env: further variables for the game process alone (a preloaded library, say), never
    for the X tools run beside it.
    """

    # Every run started, so that the driver can check afterwards that none of them wrote to
    # standard output.
    started = []

    def __init__(self, game_dir, work_dir, audio="disk", data_home=None, args=(),
                 game_env=None, desktop=None):
        game_dir = os.path.abspath(game_dir)
        Game.started.append(self)
        self.work_dir = work_dir
        self.stdout_path = os.path.join(work_dir, "stdout.txt")
        self.stderr_path = os.path.join(work_dir, "stderr.txt")
        self.audio_file = os.path.join(work_dir, "audio.raw")
        self.window = None
        # Input comes from the check and from the guard round the player's ball (player.py),
        # each on a thread of its own: one sender at a time, so each batch of events reaches
        # the game whole and in order.
        self.input_lock = threading.RLock()
        # A desktop (desktops.py) or, by default, a bare X server of our own; the game stops it.
        self.x = desktop or XServer()
        env = self.x.env()
        env["SDL_AUDIODRIVER"] = audio
        if audio == "disk":
            env["SDL_DISKAUDIOFILE"] = self.audio_file
        # The game history goes into the check's own folder, never the user's.
        env["XDG_DATA_HOME"] = data_home or os.path.join(work_dir, "data")
        self.env = env
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen(
                [os.path.join(game_dir, "zorvane")] + list(args), cwd=game_dir,
                env=dict(env, **(game_env or {})),
                stdin=subprocess.DEVNULL, stdout=out, stderr=err, preexec_fn=_die_with_parent)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        end_process(self.process)
        self.x.stop()

    def running(self):
        return self.process.poll() is None

    def stdout(self):
        with open(self.stdout_path, "rb") as f:
            return f.read()

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read()

    def audio_bytes(self):
        """What the game has sent to SDL's disk audio driver (b"" if it opened no device)."""
        if not os.path.exists(self.audio_file):
            return b""
        with open(self.audio_file, "rb") as f:
            return f.read()

    def _x(self, *args, check=True):
        result = subprocess.run(list(args), env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=30)
        if check and result.returncode != 0:
            raise CheckFailed("%s failed: %s" % (args[0], result.stderr.decode().strip()))
        return result.stdout

    def xdotool(self, *args):
        with self.input_lock:
            return self._x("xdotool", *[str(a) for a in args])

    def wait_for_window(self, timeout=20):
        """Waits until the game's window is mapped and remembers its id."""
        def find():
            expect(self.running(), "the game exited during start-up: %r" % self.stderr())
            found = self._x("xdotool", "search", "--onlyvisible", "--name",
                            "^%s$" % WINDOW_TITLE, check=False).split()
            return found[0].decode() if found else None

        try:
            self.window = wait_for("the game window", find, timeout)
        except CheckFailed as failure:
            # What the X server holds, to tell a window never made from one left unmapped.
            unmapped = self._x("xdotool", "search", "--name", "^%s$" % WINDOW_TITLE,
                               check=False).split()
            raise CheckFailed("%s; windows of that name, shown or not: %s; the game's standard "
                              "error: %r" % (failure, [w.decode() for w in unmapped] or "none",
                                             self.stderr()[-400:])) from None
        return self.window

    def geometry(self):
        """The window's (x, y, width, height) on the screen."""
        out = self._x("xwininfo", "-id", self.window).decode()
        fields = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def properties(self, *names):
        """The window's properties as xprop reads them: {name: text after "="}, each 32-bit
        value list written out in full as comma-separated decimal numbers, and WM_NORMAL_HINTS
        as xprop describes it. A missing property is left out."""
        args = ["xprop", "-id", self.window, "-notype"]
        for name in names:
            args += ["-f", name, "32c", "=$0+\\n"] if name.startswith("_NET_") else []
        out = self._x(*(args + list(names))).decode()
        found = {}
        current = None
        for line in out.splitlines():
            if line.startswith(("\t", " ")) and current:
                found[current] += line.strip() + "\n"
                continue
            name, sep, value = line.partition("=") if "=" in line else line.partition(":")
            name = name.strip()
            if name in names and "not found" not in value and "no such atom" not in value:
                current = name
                found[name] = value.strip() + ("\n" if sep == ":" else "")
            else:
                current = None
        return found

    def window_screen(self):
        """The window's contents as the X server shows them, bands and all. A window that a
        window manager is just mapping again cannot be read for a moment: that is waited out."""
        return wait_for("the window to be readable", self._read_window, 10)

    def _read_window(self):
        result = subprocess.run(["xwd", "-silent", "-id", self.window], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        if result.returncode != 0:
            # Mapped but not yet shown whole (a window manager's animation): none of it to read.
            expect(b"BadMatch" in result.stderr or b"unable to get image" in result.stderr,
                   "xwd failed: %s" % result.stderr.decode())
            return None
        return decode_xwd(result.stdout)

    def screen(self):
        """The stage as the window shows it, at its own 1024 x 768 pixels whatever the window's
        size: what a player sees, in the frame the game draws in."""
        shown = self.window_screen()
        return shown.stage(fit_stage(shown.width, shown.height))

    def stage(self):
        """Where the stage lies in the window now, (x, y, w, h) in window pixels."""
        _x, _y, width, height = self.geometry()
        return fit_stage(width, height)

    def at(self, sx, sy, stage=None):
        """The xdotool words that move the pointer over stage pixel (sx, sy)."""
        wx, wy = stage_to_window(stage or self.stage(), sx, sy)
        return ["mousemove", "--window", self.window, wx, wy]

    # Input, in window pixels. Each call is one xdotool run, so its events reach the game in
    # order and without gaps.

    def click(self, button=1):
        with self.input_lock:
            self.xdotool(*(self.at(512, 384) + ["click", button]))

    def keys(self, *names):
        """Types keys into the window, with the pointer over it and the focus on it."""
        with self.input_lock:
            self.xdotool(*self.at(512, 384))
            self.xdotool("windowfocus", self.window)
            focus = self.xdotool("getwindowfocus").decode().strip()
            expect(focus == self.window, "the keyboard focus is on %s, not the game" % focus)
            self.xdotool("key", *names)

    def drag(self, points, button=1, release=True):
        """Moves to the first point, presses, moves along the path in steps of at most 8
        pixels, and releases. points are stage pixels (window pixels in a 1024 x 768 window);
        returns the whole stage pixels the pointer was moved over, in order."""
        return self.strokes([(points, button, release)])[0]

    def strokes(self, strokes, click_first=None, then=()):
        """Several drags, each (points, button, release) as for drag, sent in one go so that
        the game gets them together, after a click of button click_first in the middle of
        the window if given, and followed in the same go by the xdotool words `then`.
        Returns the pointer paths of the drags."""
        with self.input_lock:
            return self._strokes(strokes, click_first, self.stage(), then)

    def _strokes(self, strokes, click_first, stage, then):
        args = []
        if click_first is not None:
            args = self.at(512, 384, stage) + ["click", click_first]
        paths = []
        for points, button, release in strokes:
            path = pointer_path(points)
            args += self.at(path[0][0], path[0][1], stage) + ["mousedown", button]
            for x, y in path[1:]:
                args += self.at(x, y, stage)
            if release:
                args += ["mouseup", button]
            paths.append(path)
        self.xdotool(*(args + list(then)))
        return paths

    def drag_with_clicks(self, first, second, clicks, button=1):
        """A drag along `first` and on along `second` (window pixels, as for drag), with a
        click of each button in `clicks` where they meet while `button` stays down; sent in
        one go."""
        with self.input_lock:
            self._drag_with_clicks(first, second, clicks, button, self.stage())

    def _drag_with_clicks(self, first, second, clicks, button, stage):
        path = pointer_path(first)
        args = self.at(path[0][0], path[0][1], stage) + ["mousedown", button]
        for x, y in path[1:]:
            args += self.at(x, y, stage)
        for click in clicks:
            args += ["click", click]
        for x, y in pointer_path(second)[1:]:
            args += self.at(x, y, stage)
        self.xdotool(*(args + ["mouseup", button]))

    def resize(self, width, height):
        self.xdotool("windowsize", self.window, width, height)


def pointer_path(points):
    """The whole pixels a drag along points (window pixels) moves the pointer to, in steps of
    at most 8 pixels, the first point included."""
    path = [(int(round(points[0][0])), int(round(points[0][1])))]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        steps = max(1, int(((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5 // 8))
        path += [(int(round(ax + (bx - ax) * i / steps)),
                  int(round(ay + (by - ay) * i / steps))) for i in range(1, steps + 1)]
    return path


class XConnection:
    """A bare X protocol connection over the server's local socket, for the few requests that
    no tool of the test packages makes: client messages as a window manager or a pager sends
    them. authority: the server's Xauthority file, for a server that asks for its cookie (the
    Xwayland of some desktops); our own X servers ask for none."""

    def __init__(self, display, authority=None):
        number = display.lstrip(":").split(".")[0]
        name, cookie = xauthority_cookie(authority, number) if authority else (b"", b"")
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        # As Xlib does: the server's abstract socket first, then the one in /tmp/.X11-unix,
        # which a clean-up of /tmp may have taken away from under a running server.
        try:
            self.sock.connect("\0/tmp/.X11-unix/X" + number)
        except OSError:
            self.sock.connect("/tmp/.X11-unix/X" + number)
        self.sock.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, len(name), len(cookie))
                          + _padded(name) + _padded(cookie))
        setup = self._receive(8)
        expect(setup[0] == 1, "the X server refused the connection")
        body = self._receive(struct.unpack("<H", setup[6:8])[0] * 4)
        vendor_length, = struct.unpack("<H", body[16:18])
        formats = body[21]
        screens_at = 32 + (vendor_length + 3) // 4 * 4 + 8 * formats
        self.root, = struct.unpack("<I", body[screens_at:screens_at + 4])

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.sock.close()

    def _receive(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise CheckFailed("the X server closed the connection")
            data += chunk
        return data

    def intern(self, name):
        """The atom of name; also a round trip: every request before it has been handled."""
        name = name.encode()
        pad = (4 - len(name) % 4) % 4
        self.sock.sendall(struct.pack("<BBHHxx", 16, 0, 2 + (len(name) + pad) // 4, len(name))
                          + name + b"\0" * pad)
        reply = self._receive(32)
        expect(reply[0] == 1, "InternAtom %s failed" % name)
        return struct.unpack("<I", reply[8:12])[0]

    def client_message(self, destination, window, message_type, data, mask=0):
        """Sends a 32-bit ClientMessage about window to destination with the event mask."""
        values = (list(data) + [0] * 5)[:5]
        event = struct.pack("<BBHII5I", 33, 32, 0, window, message_type, *values)
        self.sock.sendall(struct.pack("<BBHII", 25, 0, 11, destination, mask) + event)
        self.intern("WM_PROTOCOLS")


    def configure_notify(self, window, x, y, width, height):
        """Tells window its place and size as a window manager does (a synthetic
        ConfigureNotify, ICCCM 4.1.5), whatever size the window has."""
        event = struct.pack("<BBHIIIhhHHHB5x", 22, 0, 0, window, window, 0, x, y, width, height,
                            0, 0)
        structure_notify = 0x20000
        self.sock.sendall(struct.pack("<BBHII", 25, 0, 11, window, structure_notify) + event)
        self.intern("WM_PROTOCOLS")


def _padded(data):
    return data + b"\0" * ((4 - len(data) % 4) % 4)


def xauthority_cookie(path, number):
    """The (authorization name, data) that an Xauthority file holds for display `number`: its
    entries are family, address, display number, name and data, each counted string with a
    16-bit big-endian length."""
    with open(path, "rb") as f:
        data = f.read()
    at = 2  # the family
    while at < len(data):
        fields = []
        for _ in range(4):
            length, = struct.unpack(">H", data[at:at + 2])
            fields.append(data[at + 2:at + 2 + length])
            at += 2 + length
        _address, entry_number, name, cookie = fields
        if entry_number in (b"", number.encode()) and name == b"MIT-MAGIC-COOKIE-1":
            return name, cookie
        at += 2
    raise CheckFailed("%s holds no cookie for display :%s" % (path, number))


def close_window(display, window, authority=None):
    """Asks a window to close, as a window manager's close button does: a WM_DELETE_WINDOW
    client message under WM_PROTOCOLS."""
    with XConnection(display, authority) as x:
        target = int(window, 0)
        x.client_message(target, target, x.intern("WM_PROTOCOLS"), [x.intern("WM_DELETE_WINDOW")])


def tell_window_size(display, window, x, y, width, height):
    """Tells the window its place and size as a window manager does; Openbox tells a window
    leaving fullscreen its size before it resizes it."""
    with XConnection(display) as x_server:
        x_server.configure_notify(int(window, 0), x, y, width, height)


def ask_window_state(display, window, add, *states, authority=None):
    """Asks the window manager to add (or remove) _NET_WM_STATE_<state> for each of states
    (FULLSCREEN, MAXIMIZED_VERT...), as a pager or a window's menu does."""
    with XConnection(display, authority) as x:
        atoms = [x.intern("_NET_WM_STATE_" + state) for state in states] + [0]
        substructure = 0x80000 | 0x100000  # SubstructureNotify | SubstructureRedirect
        x.client_message(x.root, int(window, 0), x.intern("_NET_WM_STATE"),
                         [1 if add else 0, atoms[0], atoms[1], 1], substructure)


def scratch_game_dir(game_dir, work_dir, remove=()):
    """A copy of the game folder with the listed files (relative paths) removed."""
    copy = os.path.join(work_dir, "game")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(game_dir, copy)
    for name in remove:
        path = os.path.join(copy, name)
        expect(os.path.exists(path), "nothing to remove at %s" % path)
        os.remove(path)
    return copy

