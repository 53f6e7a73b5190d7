"""What the game should show, composed from the committed pictures with the game's own blending
arithmetic, and comparisons of a screenshot against it.

A picture here is an H x W x 3 array of ints; a mask is an H x W array of bools marking the
pixels a check looks at.
"""
import os

import numpy as np
from PIL import Image

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "gfx")
WIDTH, HEIGHT = 640, 480


def load(name):
    with Image.open(os.path.join(RESOURCES, name)) as im:
        return np.asarray(im.convert("RGB"), dtype=np.int32)


def load_alpha(name):
    # An alpha picture's weight is its blue byte.
    return load(name)[:, :, 2]


def mix(d, s, a):
    # d + ((s - d) * a >> 8) with the shift rounding toward minus infinity, as numpy's does.
    return d + (((s - d) * a) >> 8)


def blend(dest, src, alpha, x, y):
    """Draws src with its alpha onto dest at x, y (0 keeps, 255 copies, else mixes); clipped."""
    out = dest.copy()
    h, w = alpha.shape
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, dest.shape[1]), min(y + h, dest.shape[0])
    if x1 <= x0 or y1 <= y0:
        return out
    d = out[y0:y1, x0:x1]
    s = src[y0 - y:y1 - y, x0 - x:x1 - x]
    a = alpha[y0 - y:y1 - y, x0 - x:x1 - x, None]
    out[y0:y1, x0:x1] = np.where(a == 255, s, np.where(a == 0, d, mix(d, s, a)))
    return out


def title():
    """The title with the publisher's logo blended in: the picture behind the main menu."""
    logo = load("registernow.jpg")
    alpha = load_alpha("registernow.gif")
    return blend(load("title.jpg"), logo, alpha, 10, 470 - alpha.shape[0])


def darkened(picture, opacity=0.7):
    """Black laid over the picture at an opacity, as the pause overlay does."""
    o8 = int(np.float32(opacity) * np.float32(255))
    return mix(picture, 0, o8)


def centred(width, height):
    # Panels stand centred on the middle of the screen.
    return WIDTH // 2 - width // 2, HEIGHT // 2 - height // 2


def full_mask():
    return np.ones((HEIGHT, WIDTH), dtype=bool)


def cut(mask, x, y, w, h):
    """The mask without a rectangle (areas whose drawing the check does not model)."""
    out = mask.copy()
    out[max(y, 0):max(y + h, 0), max(x, 0):max(x + w, 0)] = False
    return out


class Cursor:
    """The game's arrow, drawn four pixels left of the pointer."""

    def __init__(self):
        self.colour = load("cursor.jpg")
        self.alpha = load_alpha("cursora.gif")
        self.height, self.width = self.alpha.shape

    def box(self, px, py, margin=2):
        """x, y, w, h around the arrow at a pointer position (for leaving it out of a check)."""
        return px - 4 - margin, py - margin, self.width + 2 * margin, self.height + 2 * margin

    def drawn_at(self, shot, px, py):
        """Every opaque pixel of the arrow is on screen where the pointer is."""
        ys, xs = np.nonzero(self.alpha == 255)
        sx, sy = xs + px - 4, ys + py
        inside = (sx >= 0) & (sy >= 0) & (sx < shot.shape[1]) & (sy < shot.shape[0])
        if not inside.any():
            return False
        got = shot[sy[inside], sx[inside]]
        want = self.colour[ys[inside], xs[inside]]
        return bool(np.array_equal(got, want))


def differences(shot, expected, mask):
    """Where a 640 x 480 screenshot differs from the expected picture on the mask."""
    if shot is None or shot.shape[:2] != expected.shape[:2]:
        return None
    wrong = np.any(shot != expected, axis=2) & mask
    return np.argwhere(wrong)


def matches(shot, expected, mask):
    diff = differences(shot, expected, mask)
    return diff is not None and len(diff) == 0


def describe(shot, expected, mask):
    diff = differences(shot, expected, mask)
    if diff is None:
        return "no 640 x 480 picture on screen" if shot is None else f"the picture is {shot.shape[1]} x {shot.shape[0]}"
    if len(diff) == 0:
        return "matches"
    y, x = diff[0]
    return (f"{len(diff)} of {int(mask.sum())} pixels differ, first at {x},{y}: "
            f"{tuple(shot[y, x])} instead of {tuple(expected[y, x])}")


def scaled_matches(screen, expected, mask, step=7):
    """A fullscreen picture: the 640 x 480 picture scaled to the screen's height or width, aspect
    kept, bars of black beside it. Checks a grid of its pixels (each against its picture pixel or a
    neighbour, since scaling rounds either way) and the bars. Gives a reason when it fails."""
    sh, sw = screen.shape[:2]
    scale = min(sw / WIDTH, sh / HEIGHT)
    pw, ph = WIDTH * scale, HEIGHT * scale
    ox, oy = (sw - pw) / 2, (sh - ph) / 2
    bar = int(ox) - 2
    if bar > 0 and (np.any(screen[:, :bar] != 0) or np.any(screen[:, sw - bar:] != 0)):
        return "the bars beside the picture are not black"
    bar = int(oy) - 2
    if bar > 0 and (np.any(screen[:bar] != 0) or np.any(screen[sh - bar:] != 0)):
        return "the bars above and below the picture are not black"
    bad = 0
    checked = 0
    first = None
    for py in range(1, HEIGHT - 1, step):
        for px in range(1, WIDTH - 1, step):
            if not mask[py - 1:py + 2, px - 1:px + 2].all():
                continue
            sx = int(ox + (px + 0.5) * scale)
            sy = int(oy + (py + 0.5) * scale)
            got = screen[sy, sx]
            near = expected[py - 1:py + 2, px - 1:px + 2].reshape(-1, 3)
            checked += 1
            if not np.any(np.all(near == got, axis=1)):
                bad += 1
                first = first or (px, py, tuple(got), tuple(expected[py, px]))
    if checked == 0:
        return "nothing to check"
    if bad:
        px, py, got, want = first
        return f"{bad} of {checked} sampled pixels differ, first picture pixel {px},{py}: {got} instead of {want}"
    return None
