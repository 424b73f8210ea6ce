"""Reads the score the game writes on screen: "Score: N" in the bottom strip during play and
"Your Score: N" on the game-over screen, both in white in the game's own font, and the line
under the final score, "New best!" or "Best: N".

The words are compared with the same words rendered from the game's font file by ImageMagick,
and the number is read digit by digit against digits rendered the same way. Glyphs are
compared as coarse grids of ink cover, so the size they are drawn at does not matter.
"""

import os
import subprocess

from harness import PIXELS_PER_UNIT, CheckFailed, expect

GRID_W, GRID_H = 8, 12


def _bright(p):
    return p[0] >= 150 and p[1] >= 150 and p[2] >= 150


class Mask:
    """Ink (True) and paper (False) in a box, row by row; x0, y0 place it in the window."""

    def __init__(self, rows, x0=0, y0=0):
        self.rows = rows
        self.x0 = x0
        self.y0 = y0
        self.width = len(rows[0]) if rows else 0

    @staticmethod
    def of_change(screen, box, picture, threshold=150):
        """Text of any colour drawn over `picture`: pixels far from the picture's own."""
        x0, y0, x1, y1 = box
        rows = [[sum(abs(a - b) for a, b in zip(screen.pixel(x, y), picture.pixel(x, y)))
                 > threshold for x in range(x0, x1)] for y in range(y0, y1)]
        return Mask(rows, x0, y0)

    @staticmethod
    def of_text(screen, box, picture):
        """White text drawn over `picture`: bright pixels where the picture is not bright."""
        x0, y0, x1, y1 = box
        rows = [[_bright(screen.pixel(x, y)) and not _bright(picture.pixel(x, y))
                 for x in range(x0, x1)] for y in range(y0, y1)]
        return Mask(rows, x0, y0)

    def runs(self):
        """Column spans (a, b) holding ink, b exclusive, separated by empty columns."""
        cols = [any(row[x] for row in self.rows) for x in range(self.width)]
        spans, start = [], None
        for x, inked in enumerate(cols + [False]):
            if inked and start is None:
                start = x
            elif not inked and start is not None:
                spans.append((start, x))
                start = None
        return spans

    def ink_rows(self, a, b):
        """Indices of the rows with ink between columns a and b."""
        return [y for y, row in enumerate(self.rows) if any(row[a:b])]

    def pieces(self, a, b):
        """How many vertically separate pieces the ink between columns a and b makes."""
        rows = self.ink_rows(a, b)
        return 1 + sum(1 for r, s in zip(rows, rows[1:]) if s > r + 1) if rows else 0

    def grid(self, a, b, gw=GRID_W, gh=GRID_H):
        """The ink between columns a and b, cropped to its rows and shrunk to gw x gh cells of
        ink cover (0..1), with the crop's width / height."""
        rows = self.ink_rows(a, b)
        top, bottom = rows[0], rows[-1] + 1
        cells = []
        for gy in range(gh):
            ya = top + (bottom - top) * gy // gh
            yb = max(top + (bottom - top) * (gy + 1) // gh, ya + 1)
            for gx in range(gw):
                xa = a + (b - a) * gx // gw
                xb = max(a + (b - a) * (gx + 1) // gw, xa + 1)
                ink = sum(self.rows[y][x] for y in range(ya, yb) for x in range(xa, xb))
                cells.append(ink / float((yb - ya) * (xb - xa)))
        return cells, (b - a) / float(bottom - top)


def _difference(one, other):
    (cells_a, aspect_a), (cells_b, aspect_b) = one, other
    shape = sum(abs(p - q) for p, q in zip(cells_a, cells_b)) / len(cells_a)
    return shape + 0.5 * abs(aspect_a - aspect_b) / max(aspect_a, aspect_b)


def render(text, font_path, size=72):
    """`text` drawn by ImageMagick in the given font, `size` pixels to the em, as a Mask."""
    out = subprocess.run(
        ["/usr/bin/convert", "-background", "black", "-fill", "white", "-font", font_path,
         "-pointsize", str(size), "label:" + text, "-depth", "8", "pgm:-"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    expect(out.returncode == 0, "ImageMagick could not draw %r: %s" % (text, out.stderr))
    magic, width, height, _maxval, data = out.stdout.split(maxsplit=4)
    width, height = int(width), int(height)
    return Mask([[data[y * width + x] >= 128 for x in range(width)] for y in range(height)])


class ScoreReader:
    """Reads "<words> N" texts drawn in the font at font_path."""

    def __init__(self, font_path):
        expect(os.path.exists(font_path), "no font at %s" % font_path)
        self.font_path = font_path
        digits = render("0123456789", font_path)
        spans = digits.runs()
        expect(len(spans) == 10, "the font's digits do not stand apart: %s" % spans)
        self.digits = [digits.grid(a, b) for a, b in spans]
        self.words = {}

    def rendered(self, words):
        """The shape of `words` as the font draws them, for comparison with what is seen."""
        if words not in self.words:
            rendered = render(words, self.font_path)
            self.words[words] = rendered.grid(rendered.runs()[0][0], rendered.runs()[-1][1],
                                              gw=6 * len(words))
        return self.words[words]

    def difference_from(self, mask, words):
        """How far all the ink in `mask` is from `words` set in the font (below 0.2 reads as
        them)."""
        spans = mask.runs()
        expect(spans, "no text where \"%s\" was expected" % words)
        return _difference(mask.grid(spans[0][0], spans[-1][1], gw=6 * len(words)),
                           self.rendered(words))

    def read_standing(self, screen, picture):
        """The line under the final score: ("new best", None) for "New best!",
        ("best", N) for "Best: N", or None when there is no line."""
        mask = Mask.of_change(screen, STANDING_BOX, picture)
        if not mask.runs():
            return None
        if self.difference_from(mask, "New best!") < 0.2:
            return "new best", None
        number, _mask, _spans = self.read(screen, STANDING_BOX, picture, "Best:", mask)
        return "best", number

    def read(self, screen, box, picture, words, mask=None):
        """Reads the text in `box` of the screen, drawn over `picture`: checks that it starts
        with `words` (which end in a colon) and returns (number, mask, spans). White text is
        found by its brightness unless a mask is given."""
        mask = mask or Mask.of_text(screen, box, picture)
        spans = mask.runs()
        colons = [i for i, (a, b) in enumerate(spans) if mask.pieces(a, b) == 2]
        expect(colons and colons[-1] < len(spans) - 1,
               "no \"%s N\" text in %s: ink spans %s" % (words, box, spans))
        colon = colons[-1]

        # The words up to the colon, as one shape, against the same words from the font.
        seen = mask.grid(spans[0][0], spans[colon][1], gw=6 * len(words))
        difference = _difference(seen, self.rendered(words))
        expect(difference < 0.2, "the text before the number does not read \"%s\" "
               "(difference %.2f)" % (words, difference))

        number = 0
        for a, b in spans[colon + 1:]:
            glyph = mask.grid(a, b)
            ranked = sorted(range(10), key=lambda d: _difference(glyph, self.digits[d]))
            best = ranked[0]
            expect(_difference(glyph, self.digits[best]) < 0.2,
                   "a glyph after \"%s\" is no digit" % words)
            number = number * 10 + best
        return number, mask, spans


# Where the game writes the score, in window pixels: the pen starts at world (19, 2.5) in the
# strip during play and at world (-28, 15) on the game-over screen.
HUD_BOX = (int((19 - 2 + 50) * PIXELS_PER_UNIT), int((75 - 7.5) * PIXELS_PER_UNIT) + 3,
           1024, 768)
FINAL_BOX = (int((-28 - 6 + 50) * PIXELS_PER_UNIT), int((75 - 15 - 8) * PIXELS_PER_UNIT),
             1000, int((75 - 15 + 3) * PIXELS_PER_UNIT))
# The line under it, from the same left edge, baseline at world y 7.5.
STANDING_BOX = (int((-28 - 4 + 50) * PIXELS_PER_UNIT), int((75 - 7.5 - 5) * PIXELS_PER_UNIT),
                1000, int((75 - 7.5 + 2) * PIXELS_PER_UNIT))


def pen_of(mask, spans):
    """The window pixel where the text starts: its left ink edge and its baseline (the lowest
    ink row of its last glyph, a digit)."""
    a, b = spans[-1]
    return mask.x0 + spans[0][0], mask.y0 + mask.ink_rows(a, b)[-1]


def check_pen(mask, spans, world_x, world_y, what):
    x, y = pen_of(mask, spans)
    want_x = (world_x + 50) * PIXELS_PER_UNIT
    want_y = (75 - world_y) * PIXELS_PER_UNIT
    if abs(x - want_x) > 12 or abs(y - want_y) > 6:
        raise CheckFailed("%s starts at pixel (%d, %d), not near (%.0f, %.0f)"
                          % (what, x, y, want_x, want_y))
