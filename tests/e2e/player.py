"""A player at the keyboard and mouse of a running game: knows the screens, draws ropes in
world coordinates, reads the ink meter and counts enemies from the pixels on screen."""

import contextlib
import math
import os
import threading
import time

from harness import (PIXELS_PER_UNIT, CheckFailed, black_bands, expect, fit_stage, is_meter_red,
                     is_pink, mean_difference, read_tga, to_pixel, to_world, wait_for,
                     white_fraction)

SCREENS = ("titlescreen", "instructions", "gameover", "background")

# The play field above the bottom strip, in window pixels (the strip is world y 0..7.5).
FIELD_BOTTOM_PX = int((75 - 7.5) * PIXELS_PER_UNIT)

# The ink meter's black well: world x -46.5..0.5, y 1.7..5.7.
METER_LEFT_PX = (-46.5 + 50) * PIXELS_PER_UNIT
METER_RIGHT_PX = (0.5 + 50) * PIXELS_PER_UNIT
METER_ROW_PX = int((75 - 3.7) * PIXELS_PER_UNIT)

PLAYER_X, PLAYER_Y = 0.0, 41.25


def load_pictures(game_dir):
    """The four full-window pictures as the game should show them; None for a missing one."""
    pictures = {}
    for name in SCREENS:
        path = os.path.join(game_dir, "images", name + ".tga")
        pictures[name] = read_tga(path) if os.path.exists(path) else None
    return pictures


def path_points(points, spacing=1.0):
    """World points every `spacing` units along a polyline, its corners included."""
    out = [points[0]]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        span = math.hypot(bx - ax, by - ay)
        n = max(1, int(span / spacing))
        out += [(ax + (bx - ax) * i / n, ay + (by - ay) * i / n) for i in range(1, n + 1)]
    return out


def rope_from_pointer(path, released=False):
    """The rope the game builds from a left drag through these window pixels: a point each
    time the pointer is 2 units from the last point, committed at 40 units or on entering
    the bottom strip, or else, once released, closed by a last segment to the release point.

    Returns (length, committed before the release).
    """
    points = [to_world(x, y) for x, y in path]
    last = points[0]
    length = 0.0
    segments = 0
    for x, y in points[1:]:
        if y < 7.5:
            return length, segments > 0
        step = math.hypot(x - last[0], y - last[1])
        if step < 2:
            continue
        length += step
        segments += 1
        last = (x, y)
        if length >= 40:
            return length, True
    if released and segments > 0:
        length += math.hypot(points[-1][0] - last[0], points[-1][1] - last[1])
    return length, False


def pink_near(screen, x, y, reach=3):
    """Whether a rope-pink pixel lies within `reach` pixels of window pixel (x, y)."""
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            if is_pink(screen.pixel(x + dx, y + dy)):
                return True
    return False


def pink_coverage(screen, points, reach=3):
    """Fraction of the sample points along a world polyline that have rope pink beside them."""
    samples = path_points(points)
    hits = sum(pink_near(screen, *to_pixel(x, y), reach=reach) for x, y in samples)
    return hits / float(len(samples))


def band_at(screen, x, y):
    """Whether window pixel (x, y) lies well inside a pink band, not on a thin line."""
    return all(is_pink(screen.pixel(x + dx, y + dy)) for dx in (-2, 0, 2) for dy in (-2, 0, 2))


def band_coverage(screen, points):
    """Fraction of the sample points along a world polyline that lie inside a pink band."""
    samples = path_points(points)
    return sum(band_at(screen, *to_pixel(x, y)) for x, y in samples) / float(len(samples))


def band_height(screen, x, y):
    """Height in pixels of the pink run through world point (x, y) on a horizontal rope."""
    px, py = (int(v) for v in to_pixel(x, y))
    if not is_pink(screen.pixel(px, py)):
        return 0
    top = py
    while top > 0 and is_pink(screen.pixel(px, top - 1)):
        top -= 1
    bottom = py
    while bottom < screen.height - 1 and is_pink(screen.pixel(px, bottom + 1)):
        bottom += 1
    return bottom - top + 1


def meter_fill_units(screen):
    """Length of the meter's red fill in world units, read along the middle of the well."""
    x = int(METER_LEFT_PX) + 1
    end = int(METER_RIGHT_PX)
    # On a stage scaled down and read back, the well's edge may take a pixel or two more.
    while x < METER_LEFT_PX + 4 and not is_meter_red(screen.pixel(x, METER_ROW_PX)):
        x += 1
    while x < end and is_meter_red(screen.pixel(x, METER_ROW_PX)):
        x += 1
    return (x - METER_LEFT_PX) / PIXELS_PER_UNIT


def ink_of_fill(units):
    """The ink a fill of this many world units stands for (the well is 47 units for 150)."""
    return units * 150.0 / 47.0


def is_enemy_red(p):
    return p[0] > 150 and p[1] < 110 and p[2] < 110


def is_white(p):
    return p[0] > 250 and p[1] > 250 and p[2] > 250


def blobs(screen, predicate, cell=6):
    """The clusters of 6-pixel field cells where `predicate` holds for several pixels, each
    as (bounding box (x0, y0, x1, y1) in pixels, number of cells). Touching sprites make one
    cluster."""
    cols = screen.width // cell
    rows = FIELD_BOTTOM_PX // cell
    marked = set()
    for cy in range(rows):
        for cx in range(cols):
            hits = 0
            for y in range(cy * cell, cy * cell + cell, 2):
                for x in range(cx * cell, cx * cell + cell, 2):
                    hits += predicate(screen.pixel(x, y))
            if hits >= 2:
                marked.add((cx, cy))
    boxes = []
    while marked:
        stack = [marked.pop()]
        x0, y0, x1, y1 = cols, rows, -1, -1
        cells = 0
        while stack:
            cx, cy = stack.pop()
            cells += 1
            x0, y0, x1, y1 = min(x0, cx), min(y0, cy), max(x1, cx), max(y1, cy)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (cx + dx, cy + dy)
                    if n in marked:
                        marked.remove(n)
                        stack.append(n)
        boxes.append(((x0 * cell, y0 * cell, (x1 + 1) * cell, (y1 + 1) * cell), cells))
    return boxes


def count_enemies(screen):
    """Enemy sprites on the field. A sprite is 4 units (41 px) across and mostly red, so
    smaller or sparser red (the bonus's rim) does not count; overlapping enemies count as
    one, so callers wait for the count they expect."""
    return sum(1 for (x0, y0, x1, y1), cells in blobs(screen, is_enemy_red)
               if x1 - x0 >= 24 and y1 - y0 >= 24 and cells >= 15)


def white_squares(screen, side_units):
    """White squares of about `side_units` world units on the field: a ball whose picture did
    not load is drawn as an untextured white quad."""
    side = side_units * PIXELS_PER_UNIT
    return [box for box, _cells in blobs(screen, is_white)
            if abs(box[2] - box[0] - side) <= 10 and abs(box[3] - box[1] - side) <= 10]


# The guard: four straight ropes round the player's ball, crossing like a "#" and running on past
# each other. A rope bounces a ball off the line through the segment it touches, so a rope's
# corners and ends are where the rule can carry a ball through to the other side: round a ring
# (a corner every few units) the enemies got in within a minute in a third of the games, even at
# 60 frames a second. Along a straight rope every segment lies on the one line, and the ends lie
# far enough out that a ball pushed off one is still outside the other ropes. An enemy held off
# a rope keeps its centre 5.5 + 2 units from the player's along the axis, beyond the 5 at which
# they collide. Small, so that it costs little ink (each 150 units brings an enemy) and the
# enemies that gather round it bounce off it no more often than off the ropes of real play.
GUARD_HALF_SIDE = 5.5  # from the player's ball to each rope
GUARD_HALF_LENGTH = 8.0  # from the middle of each rope to its ends


def guard_ropes():
    """The guard's four ropes, each a straight line from end to end: top, bottom, left, right."""
    h, n = GUARD_HALF_SIDE, GUARD_HALF_LENGTH
    return [[(PLAYER_X - n, PLAYER_Y + h), (PLAYER_X + n, PLAYER_Y + h)],
            [(PLAYER_X + n, PLAYER_Y - h), (PLAYER_X - n, PLAYER_Y - h)],
            [(PLAYER_X - h, PLAYER_Y - n), (PLAYER_X - h, PLAYER_Y + n)],
            [(PLAYER_X + h, PLAYER_Y + n), (PLAYER_X + h, PLAYER_Y - n)]]


def band_across(screen, x, y, nx, ny):
    """The pink band across world point (x, y), read along the unit normal (nx, ny): its
    thickness in pixels (0 where (x, y) is not pink), and whether an enemy lies where it ends."""
    def at(d):
        px, py = to_pixel(x + d * nx, y + d * ny)
        return screen.pixel(int(round(px)), int(round(py)))

    if not is_pink(at(0)):
        return 0, is_enemy_red(at(0))
    step = 1.0 / PIXELS_PER_UNIT
    thickness, hidden = 1, False
    for sense in (1, -1):
        d = sense * step
        while abs(d) < 1.5 and is_pink(at(d)):
            thickness += 1
            d += sense * step
        hidden = hidden or is_enemy_red(at(d))
    return thickness, hidden


# A renewal is looked for along the middle of each rope, clear of the crossings: a renewal that
# reached the game only in part (the window moved while it was sent, say) leaves a rope only as
# thick as the older ones there, and the enemies get in once those fade. An enemy resting
# against a rope hides the band's edge where it lies; those places do not count.
GUARD_LOOK_OFFSETS = [(GUARD_HALF_SIDE - 1.5) * i / 4 for i in range(-4, 5)]
GUARD_SHOWN_SHARE = 0.75


def guard_shown(screen, thickness):
    """Whether each rope of the guard is at least `thickness` pixels thick at most of the places
    along it that no enemy hides."""
    for (ax, ay), (bx, by) in guard_ropes():
        length = math.hypot(bx - ax, by - ay)
        ux, uy = (bx - ax) / length, (by - ay) / length
        mx, my = (ax + bx) / 2, (ay + by) / 2
        looks = [band_across(screen, mx + t * ux, my + t * uy, -uy, ux)
                 for t in GUARD_LOOK_OFFSETS]
        seen = [width for width, hidden in looks if not hidden]
        if sum(width >= thickness for width in seen) < GUARD_SHOWN_SHARE * len(seen):
            return False
    return True


# Enemies fly at random, and a check that needs play to last must not be cut short by a crash,
# however long it waits and whatever it waits on, on a busy machine too. A rope lives 4.5 s of the
# game's own time, which never runs ahead of the wall clock (a frame's step is the time since the
# last, capped), so ropes put down again on the same lines every RENEW_SECONDS of the wall clock
# are always there, whatever the load: the enemies, all outside the old ropes, stay outside.
# Each renewal is 64 units of ink, an enemy every 4.7 s.
GUARD_RENEW_SECONDS = 2.0
# Ropes sent while the window changes size may reach the game before it has seen the new size,
# and land elsewhere, and ropes sent while it moves land in part. So each renewal is looked for on
# the screen all along (guard_shown): t seconds after it was sent, a fresh rope is at least
# 1.5 - t / 3 units thick, since the game's clock is not ahead of the wall clock. Thinner, it is
# laid again.
GUARD_THICKNESS_PX = 1.5 * PIXELS_PER_UNIT
GUARD_THINNING_PX = PIXELS_PER_UNIT / 3  # a second
GUARD_SLACK_PX = 3  # a band read back from a scaled stage loses a pixel or two
# A busy machine may take a while to show the ropes: each renewal laid again costs ink.
GUARD_FIRST_LOOK_SECONDS = 0.5
# After a change of size the guard waits this long for the play field drawn at the new size
# (Player.wait_drawn_at_size), then lays its ropes all the same: by then the game has long seen
# the size, and a game that does not show its picture must still not lose its player meanwhile,
# so that the check that waits for the picture tells that fault, not a crash it led to.
GUARD_BLIND_AFTER_SECONDS = 1.5


class Guard:
    """The ropes round the player's ball, put down again every GUARD_RENEW_SECONDS by a thread
    of its own for as long as the guard is up, beside whatever the check does, and again at
    once when a renewal does not show where it should. It holds off while the check holds a
    rope (the left button is down) and while it is paused (the window unseen: the game's
    clock stands still then, and the events would go elsewhere)."""

    def __init__(self, player):
        self.player = player
        self.stopping = threading.Event()
        self.paused = 0
        self.last_sent = None
        self.seen = False  # the last renewal has shown on the screen
        self.failure = None
        self.thread = None

    def start(self, click_first=None):
        """Puts down the first ropes, after a click of button click_first if given, and keeps
        them up from then on."""
        self.put_down(click_first)
        self.thread = threading.Thread(target=self._keep_up, name="guard", daemon=True)
        self.thread.start()

    def stop(self):
        """Takes the guard down: no more ropes after this returns."""
        self.stopping.set()
        if self.thread is not None and self.thread is not threading.current_thread():
            self.thread.join()
        self.thread = None

    def put_down(self, click_first=None):
        game = self.player.game
        with game.input_lock:
            before = game.geometry()
            self.player.lay_ropes(guard_ropes(), click_first=click_first,
                                  drawn_within=GUARD_BLIND_AFTER_SECONDS)
            self.sent()
            if game.geometry() != before:
                # The window moved or changed size while the ropes went out, so some of them
                # went elsewhere: they are laid again at once.
                self.last_sent -= GUARD_RENEW_SECONDS

    def sent(self):
        """Fresh ropes have just gone to the game (also with a rope held down)."""
        self.last_sent = time.monotonic()
        self.seen = False

    def _free(self):
        return self.paused == 0 and not self.player.rope_held

    def _look(self):
        """Whether the last renewal shows; None while the window cannot be read."""
        try:
            screen = self.player.game.screen()
        except CheckFailed:
            return None
        age = time.monotonic() - self.last_sent
        fresh = max(2, GUARD_THICKNESS_PX - GUARD_THINNING_PX * age - GUARD_SLACK_PX)
        return guard_shown(screen, fresh)

    def _keep_up(self):
        game = self.player.game
        while not self.stopping.wait(0.1):
            try:
                if not game.running():
                    return
                with game.input_lock:
                    if not self._free():
                        continue
                    age = time.monotonic() - self.last_sent
                    if age >= GUARD_RENEW_SECONDS:
                        self.put_down()
                        continue
                if self.seen or age < GUARD_FIRST_LOOK_SECONDS:
                    continue
                shows = self._look()
                with game.input_lock:
                    if self.stopping.is_set() or not self._free():
                        continue
                    if shows:
                        self.seen = True
                    elif shows is not None:
                        self.put_down()
            except Exception as failure:  # the game or its X server went; the check says why
                self.failure = failure
                return


class Player:
    """Plays one running Game (harness.Game) through its screens."""

    def __init__(self, game, game_dir):
        self.game = game
        self.pictures = load_pictures(game_dir)
        # The ropes round the player's ball while play must last (Guard), else None.
        self.guard = None
        # The window size at which the play field was last seen drawn (wait_drawn_at_size), and
        # the one it was last waited for in vain with or_after: waited for once, not again.
        self.drawn_size = None
        self.waited_size = None
        self.rope_held = False
        # Ink of the ropes drawn here, in world units, before wrapping at 150.
        self.ink = 0.0
        self.held_path = []

    # Screens ------------------------------------------------------------------------------

    def classify(self, screen):
        """Names the full-window picture on screen ("white" for an untextured white quad), or
        None while the window shows something else."""
        if screen.width != 1024 or screen.height != 768:
            return None
        best, best_diff = None, 1e9
        for name, picture in self.pictures.items():
            if picture is None:
                continue
            # Ropes cross the play field wherever they are drawn.
            diff = mean_difference(screen, picture, step=24,
                                   skip=is_pink if name == "background" else None)
            if diff < best_diff:
                best, best_diff = name, diff
        # The play field adds balls and the meter to the background picture, and the final
        # score adds its text to the game-over picture (also to a white one).
        if best is not None and best_diff < (12 if best == "background" else 8):
            return best
        if white_fraction(screen, step=24) > 0.95:
            return "white"
        return None

    def screen(self):
        """The window's contents."""
        self.check_running()
        return self.game.screen()

    def wait_play(self, what, test, timeout=30):
        """Polls the play field until test(screen) holds and returns that screen. Fails at
        once if another screen shows; skips frames that are not whole yet (after a resize)."""
        def probe():
            screen = self.screen()
            seen = self.classify(screen)
            expect(seen in ("background", None), "the play field is gone (%s)" % seen)
            return screen if seen == "background" and test(screen) else None

        return wait_for(what, probe, timeout)

    def wait_screen(self, expected, timeout=30, forbidden=()):
        """Polls until the window shows `expected`; fails at once on a forbidden screen."""
        def probe():
            screen = self.screen()
            seen = self.classify(screen)
            expect(seen not in forbidden,
                   "expected the %s screen, but the game shows %s" % (expected, seen))
            return screen if seen == expected else None

        return wait_for("the %s screen" % expected, probe, timeout)

    def check_running(self):
        expect(self.game.running(), "the game exited (status %s): %r"
               % (self.game.process.poll(), self.game.stderr()[-400:]))
        failure = self.guard.failure if self.guard is not None else None
        expect(failure is None, "the guard round the player's ball stopped: %s" % failure)

    def settle_after_resize(self, width, height, timeout=30):
        """Resizes the window and waits until the game has snapped it back to 1024 x 768.

        The game sees the resize after every input event sent before it, so once it is
        undone those events have been handled too.
        """
        self.game.resize(width, height)

        def restored():
            self.check_running()
            _x, _y, w, h = self.game.geometry()
            return (w, h) == (1024, 768)

        wait_for("the window to return to 1024 x 768", restored, timeout)

    def start_play(self):
        """From a fresh start: title, instructions, then the play field, guarded."""
        self.game.wait_for_window()
        self.wait_screen("titlescreen")
        self.game.click()
        self.wait_screen("instructions", forbidden=("background", "gameover"))
        self.click_into_guarded_play()
        return self.wait_screen("background", forbidden=("gameover",))

    def click_into_guarded_play(self, button=1):
        """On the instructions: the press that starts play, with the guard's ropes round the
        player's ball sent right behind it in the same batch of events, so they are down before
        the enemies can come near. The press waits until the instructions show at the window's
        size: input sent while the desktop still sizes the window lands elsewhere. The ropes are
        kept up from then on, whatever the check does, until play_until_game_over or
        stop_guard."""
        self.stop_guard()
        self.drawn_size = self.wait_shown_at_size()
        self.guard = Guard(self)
        self.guard.start(click_first=button)

    def stop_guard(self):
        """Takes the guard down for good (they fade in 4.5 s of play)."""
        if self.guard is not None:
            self.guard.stop()
            self.guard = None

    @contextlib.contextmanager
    def unseen(self):
        """While the window is hidden, minimised or covered: the game's clock stands still and
        input would reach other windows, so the guard holds off. Afterwards the next drag, the
        guard's or the check's, waits until the play field shows again (wait_drawn_at_size):
        a window just shown again may not get the pointer's press yet."""
        guard = self.guard
        if guard is not None:
            with self.game.input_lock:
                guard.paused += 1
        try:
            yield
        finally:
            if guard is not None:
                with self.game.input_lock:
                    self.drawn_size = self.waited_size = None
                    guard.paused -= 1

    # Ropes --------------------------------------------------------------------------------

    def lay_rope(self, points, button=1, release=True, then=()):
        """Drags along a polyline given in world coordinates, then sends the xdotool words
        `then` in the same go."""
        self.lay_ropes([points], button, release, then=then)

    def lay_ropes(self, polylines, button=1, release=True, click_first=None, then=(),
                  drawn_within=None):
        """Drags along each polyline in turn, all in one go (see Game.strokes). A left rope held
        down (release False) keeps the guard from renewing its ropes until release(), so fresh
        ones go down in the same batch before it: they last the rope's 4.5 s of play. After a
        change of size, waits for the play field drawn at the new size first, and with
        drawn_within given drags anyway once that many seconds have gone by without it."""
        strokes = [([to_pixel(x, y) for x, y in points], button, release)
                   for points in polylines]
        # Waited for before taking the input, so that the guard renews its ropes meanwhile.
        self.wait_drawn_at_size(or_after=drawn_within)
        with self.game.input_lock:  # the guard sees the rope held, or not, as it is
            self.wait_drawn_at_size(or_after=drawn_within)
            if self.guard is not None and button == 1 and not release:
                strokes = [([to_pixel(x, y) for x, y in rope], 1, True)
                           for rope in guard_ropes()] + strokes
                self.guard.sent()
            for path, (_points, pressed, released) in zip(
                    self.game.strokes(strokes, click_first, then), strokes):
                if pressed != 1:
                    continue
                length, committed = rope_from_pointer(path, released)
                if committed or released:
                    self.ink += length
                    self.rope_held = False
                else:
                    self.rope_held = True
                    self.held_path = path

    def wait_drawn_at_size(self, timeout=30, or_after=None):
        """In play, after the window has changed size or been unseen: waits until the play
        field shows drawn at the window's size, between black bands. The game has seen the
        size then, so input maps to the stage where it now lies (a drag sent before could land
        where the stage lay at the old size), and the window is on top for the pointer. With
        or_after given, returns after that many seconds without it; the next drag without
        or_after waits again, the next with it not at this size."""
        if self.guard is None:
            return
        size = self.game.geometry()[2:]
        if size == self.drawn_size or (or_after is not None and size == self.waited_size):
            return
        if or_after is not None:
            deadline = time.monotonic() + or_after

        def drawn():
            self.check_running()
            shown = self.game.window_screen()
            seen = self.classify(shown.stage(fit_stage(shown.width, shown.height)))
            expect(seen in ("background", None), "the play field is gone (%s)" % seen)
            if ((shown.width, shown.height) == size and seen == "background"
                    and black_bands(shown)):
                return "drawn"
            return "not yet" if or_after is not None and time.monotonic() > deadline else None

        if wait_for("the play field drawn at %d x %d" % size, drawn, timeout) == "drawn":
            self.drawn_size = size
        else:
            self.waited_size = size

    def wait_shown_at_size(self, timeout=30):
        """Waits until the window shows a screen of the game drawn at the window's size, between
        black bands, and returns that size: a desktop may still be giving the window its size
        (--fullscreen), and input sent meanwhile maps to where the stage lay before."""
        def settled():
            self.check_running()
            size = self.game.geometry()[2:]
            shown = self.game.window_screen()
            if (shown.width, shown.height) != size or not black_bands(shown):
                return None
            if self.classify(shown.stage(fit_stage(*size))) is None:
                return None
            return size if self.game.geometry()[2:] == size else None

        return wait_for("a screen of the game drawn at the window's size", settled, timeout)

    def held_length(self):
        """Length of the rope being drawn, which the meter shows as pending."""
        return rope_from_pointer(self.held_path)[0] if self.rope_held else 0.0

    def release(self):
        """Lets go of the rope begun by lay_rope(..., release=False), where the pointer is."""
        with self.game.input_lock:
            self.game.xdotool("mouseup", 1)
            self.ink += rope_from_pointer(self.held_path, released=True)[0]
            self.rope_held = False

    def enemies_owed(self):
        """The enemies there should be: two to start with and one per 150 units of ink."""
        return 2 + int(self.ink // 150)

    def wait_guard(self):
        """Until every rope of the guard round the player's ball shows."""
        for rope in guard_ropes():
            self.wait_rope(rope)

    def wait_rope(self, points, timeout=30):
        """Waits until a committed rope, a pink band, covers the polyline; returns that
        screen. (A rope still being drawn shows only as thin lines.)"""
        return self.wait_play("a pink band along %s" % (points,),
                              lambda screen: band_coverage(screen, points) > 0.8, timeout)

    def wait_ink(self, timeout=30):
        """Waits until the meter shows the ink of the ropes drawn so far, plus the rope being
        drawn (wrapped below 150); returns the screen."""
        last = []

        def shown(screen):
            last[:] = [ink_of_fill(meter_fill_units(screen)),
                       (self.ink + self.held_length()) % 150]
            return abs(last[0] - last[1]) < 1.5

        try:
            return self.wait_play("the meter", shown, timeout)
        except CheckFailed:
            if not last:
                raise
            raise CheckFailed("the meter shows %.1f units of ink, not %.1f" % tuple(last))

    # The end of the game ------------------------------------------------------------------

    def play_until_game_over(self, over_screen="gameover", timeout=90, on_play_screen=None):
        """Draws 40-unit ropes across the upper field, one after another, until the game ends.

        Every 150 units of rope brings one more enemy, so the enemies multiply until one
        reaches the player's ball. Returns the number of ropes drawn. on_play_screen, if
        given, sees every screenshot of the field taken on the way.
        """
        rows = (70, 63, 56)
        drawn = 0

        self.stop_guard()

        def ended():
            nonlocal drawn
            screen = self.screen()
            seen = self.classify(screen)
            if seen == over_screen:
                return screen
            if seen == "background" and on_play_screen is not None:
                on_play_screen(screen)
            for _ in range(4):
                y = rows[drawn % len(rows)]
                x0 = -46 if drawn % 2 == 0 else 4
                self.lay_rope([(x0, y), (x0 + 42, y)])
                drawn += 1
            return None

        screen = wait_for("the game to end", ended, timeout, interval=0.01)
        return screen, drawn
