"""The eight city backdrops (348 x 480) and the icon row of the world map.

Each city has its own sky, skyline and landmark; the landmark stands in the left 216
pixels so it shows behind every board width. The icons are the landmarks' silhouettes
on small medallions: dim for the destination, lit for the cities already reached.
"""
import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw

import theme
import world_map
from theme import over

W, H = 348, 480
SS = 2  # supersampling


class Pen:
    """Draws in picture coordinates on a supersampled RGBA canvas."""

    def __init__(self, img, scale=SS, ox=0.0, oy=0.0, unit=1.0):
        self.img = img
        self.d = ImageDraw.Draw(img)
        self.s = scale
        self.ox, self.oy, self.unit = ox, oy, unit

    def p(self, x, y):
        return ((self.ox + x * self.unit) * self.s, (self.oy + y * self.unit) * self.s)

    def poly(self, pts, fill):
        self.d.polygon([self.p(x, y) for x, y in pts], fill=fill)

    def rect(self, x0, y0, x1, y1, fill):
        a, b = self.p(x0, y0)
        c, d = self.p(x1, y1)
        self.d.rectangle((min(a, c), min(b, d), max(a, c) - 1, max(b, d) - 1), fill=fill)

    def ellipse(self, x0, y0, x1, y1, fill):
        a, b = self.p(x0, y0)
        c, d = self.p(x1, y1)
        self.d.ellipse((a, b, c, d), fill=fill)

    def line(self, pts, fill, width):
        self.d.line([self.p(x, y) for x, y in pts], fill=fill, width=max(1, int(width * self.unit * self.s)))


# ---------------------------------------------------------------- landmarks
# Each takes a pen, the landmark's centre x, its base y and a colour set; sizes are in
# picture pixels at unit 1.

def eiffel(pen, cx, base, c):
    body, light = c["body"], c["light"]
    pen.poly([(cx - 48, base), (cx - 32, base), (cx - 16, base - 62), (cx - 24, base - 72)], body)
    pen.poly([(cx + 48, base), (cx + 32, base), (cx + 16, base - 62), (cx + 24, base - 72)], body)
    pen.rect(cx - 30, base - 78, cx + 30, base - 70, body)
    pen.poly([(cx - 24, base - 72), (cx + 24, base - 72), (cx + 9, base - 150), (cx - 9, base - 150)], body)
    pen.rect(cx - 13, base - 154, cx + 13, base - 148, body)
    pen.poly([(cx - 9, base - 150), (cx + 9, base - 150), (cx + 3, base - 232), (cx - 3, base - 232)], body)
    pen.rect(cx - 5, base - 236, cx + 5, base - 231, body)
    pen.rect(cx - 1, base - 252, cx + 1, base - 236, body)
    # Arch between the legs and the lit lattice.
    if c.get("sky") is not None:
        pen.ellipse(cx - 22, base - 44, cx + 22, base + 20, c["sky"])
    if light:
        for k in range(1, 14):
            t = k / 14
            y = base - 72 - t * 160
            half = 24 - t * 21
            pen.line([(cx - half, y), (cx + half, y - 6)], light, 0.7)
            pen.line([(cx + half, y), (cx - half, y - 6)], light, 0.7)
        for k in range(1, 6):
            t = k / 6
            pen.line([(cx - 46 + 30 * t, base - 64 * t), (cx - 32 + 18 * t, base - 70 * t)], light, 0.7)
            pen.line([(cx + 46 - 30 * t, base - 64 * t), (cx + 32 - 18 * t, base - 70 * t)], light, 0.7)


def onion_church(pen, cx, base, c):
    """Domes of many colours over a red church, as on Moscow's great square."""
    body = c["body"]
    pen.rect(cx - 60, base - 70, cx + 60, base, body)
    pen.rect(cx - 14, base - 150, cx + 14, base - 70, body)
    pen.poly([(cx - 14, base - 150), (cx + 14, base - 150), (cx, base - 200)], body)
    domes = [(-44, 110, 16), (-22, 130, 18), (22, 130, 18), (44, 110, 16), (0, 150, 0)]
    colours = c.get("domes") or [body] * 5
    for (dx, h, r), col in zip(domes, colours):
        if r == 0:
            continue
        pen.rect(cx + dx - r * 0.55, base - h + 8, cx + dx + r * 0.55, base - 60, body)
        pen.ellipse(cx + dx - r, base - h - r, cx + dx + r, base - h + r, col)
        pen.poly([(cx + dx - r * 0.7, base - h - r * 0.6), (cx + dx + r * 0.7, base - h - r * 0.6),
                  (cx + dx, base - h - r * 2.0)], col)
        pen.rect(cx + dx - 0.8, base - h - r * 2.6, cx + dx + 0.8, base - h - r * 1.9, c.get("gold", body))
    pen.ellipse(cx - 12, base - 212, cx + 12, base - 188, colours[4] if colours[4] else body)
    pen.rect(cx - 1, base - 226, cx + 1, base - 210, c.get("gold", body))


def potala(pen, cx, base, c):
    white, red, gold = c["white"], c["red"], c["gold"]
    pen.poly([(cx - 150, base), (cx - 110, base - 40), (cx + 110, base - 46), (cx + 150, base)], c["hill"])
    pen.poly([(cx - 100, base - 38), (cx - 92, base - 118), (cx + 92, base - 118), (cx + 100, base - 42)], white)
    pen.poly([(cx - 40, base - 116), (cx - 36, base - 170), (cx + 36, base - 170), (cx + 40, base - 116)], red)
    pen.rect(cx - 40, base - 176, cx + 40, base - 168, gold)
    for dx in (-24, 0, 24):
        pen.poly([(cx + dx - 10, base - 176), (cx + dx + 10, base - 176), (cx + dx + 6, base - 186),
                  (cx + dx - 6, base - 186)], gold)
    if c.get("windows") is not None:
        for row in range(5):
            for col in range(-8, 9):
                x = cx + col * 10
                y = base - 52 - row * 14
                if abs(col) < 4 and row > 3:
                    continue
                pen.rect(x - 1.5, y - 3, x + 1.5, y + 1, c["windows"])


def gateway(pen, cx, base, c):
    body = c["body"]
    pen.rect(cx - 70, base - 96, cx + 70, base, body)
    pen.rect(cx - 74, base - 104, cx + 74, base - 94, body)
    for dx in (-62, -30, 30, 62):
        pen.rect(cx + dx - 6, base - 124, cx + dx + 6, base - 100, body)
        pen.ellipse(cx + dx - 7, base - 132, cx + dx + 7, base - 118, body)
    pen.ellipse(cx - 20, base - 142, cx + 20, base - 104, body)
    arch = c.get("arch")
    if arch is not None:
        pen.rect(cx - 22, base - 62, cx + 22, base, arch)
        pen.ellipse(cx - 22, base - 84, cx + 22, base - 40, arch)
        for dx in (-50, 50):
            pen.rect(cx + dx - 8, base - 40, cx + dx + 8, base, arch)
            pen.ellipse(cx + dx - 8, base - 50, cx + dx + 8, base - 32, arch)


def cathedral(pen, cx, base, c):
    body = c["body"]
    pen.rect(cx - 60, base - 80, cx + 60, base, body)
    pen.poly([(cx - 40, base - 80), (cx + 40, base - 80), (cx, base - 108)], body)
    for dx in (-50, 50):
        pen.rect(cx + dx - 14, base - 150, cx + dx + 14, base, body)
        pen.rect(cx + dx - 11, base - 172, cx + dx + 11, base - 150, body)
        pen.poly([(cx + dx - 11, base - 172), (cx + dx + 11, base - 172), (cx + dx, base - 196)], body)
        pen.rect(cx + dx - 0.8, base - 206, cx + dx + 0.8, base - 194, body)
    if c.get("windows") is not None:
        for dx in (-50, 50):
            pen.ellipse(cx + dx - 5, base - 166, cx + dx + 5, base - 154, c["windows"])
        pen.ellipse(cx - 10, base - 74, cx + 10, base - 54, c["windows"])


def palm(pen, x, base, h, c, lean=0.15):
    body = c["body"]
    top = (x + h * lean, base - h)
    for k in range(10):
        t0, t1 = k / 10, (k + 1) / 10
        w0 = 4 - 1.6 * t0
        w1 = 4 - 1.6 * t1
        x0 = x + h * lean * t0 ** 1.5
        x1 = x + h * lean * t1 ** 1.5
        pen.poly([(x0 - w0, base - h * t0), (x0 + w0, base - h * t0), (x1 + w1, base - h * t1),
                  (x1 - w1, base - h * t1)], body)
    for a in (-160, -120, -75, -30, 15, 60, 200):
        rad = math.radians(a)
        length = h * 0.42
        pts = []
        for k in range(8):
            t = k / 7
            pts.append((top[0] + math.cos(rad) * length * t, top[1] + math.sin(rad) * length * t * 0.6
                        + length * 0.35 * t * t))
        pen.line(pts, body, max(1.2, h * 0.045))


def mountains(pen, base, peaks, body, snow=None):
    for x, h, wdt in peaks:
        pen.poly([(x - wdt, base), (x, base - h), (x + wdt, base)], body)
        if snow:
            pen.poly([(x - wdt * 0.28, base - h * 0.72), (x, base - h), (x + wdt * 0.28, base - h * 0.72),
                      (x + wdt * 0.1, base - h * 0.78), (x - wdt * 0.08, base - h * 0.7)], snow)


# ---------------------------------------------------------------- skyline pieces

def _sky(stops, stars=0, seed=0, sun=None):
    sky = theme.vertical_gradient(W, H, stops)
    ys, xs = np.mgrid[0:H, 0:W].astype(np.float32)
    if sun:
        sx, sy, r, col = sun
        d = np.sqrt((xs - sx) ** 2 + (ys - sy) ** 2)
        glow = np.clip(1 - d / (r * 5), 0, 1) ** 2 * 0.6
        disc = np.clip(r - d + 1, 0, 1)
        col = np.asarray(col, np.float32)
        sky = sky + (col - sky) * np.maximum(glow, disc)[..., None]
    if stars:
        rng = np.random.default_rng(seed)
        for _ in range(stars):
            x, y = rng.integers(0, W), rng.integers(0, 220)
            sky[y, x] = sky[y, x] + (255 - sky[y, x]) * rng.uniform(0.3, 0.9)
    big = theme.to_image(sky).resize((W * SS, H * SS), Image.BICUBIC)
    return big.convert("RGBA")


def _towers(pen, rng, x0, x1, base, hmin, hmax, body, window, lit=0.35, width=(18, 40), gap=(0, 6)):
    x = x0
    while x < x1:
        w = rng.uniform(*width)
        h = rng.uniform(hmin, hmax)
        shade = rng.uniform(0.85, 1.15)
        col = tuple(int(min(255, v * shade)) for v in body[:3]) + (255,)
        pen.rect(x, base - h, x + w, base, col)
        kind = rng.integers(0, 4)
        if kind == 0:
            pen.poly([(x, base - h), (x + w, base - h), (x + w / 2, base - h - w * 0.5)], col)
        elif kind == 1:
            pen.rect(x + w * 0.3, base - h - 10, x + w * 0.7, base - h, col)
            pen.rect(x + w * 0.48, base - h - 22, x + w * 0.52, base - h - 10, col)
        if window:
            for wy in np.arange(base - h + 6, base - 4, 7):
                for wx in np.arange(x + 3, x + w - 4, 5):
                    if rng.random() < lit:
                        pen.rect(wx, wy, wx + 2, wy + 3, window)
        x += w + rng.uniform(*gap)


def _water(img, top, tint, strength=0.55, seed=0):
    """Mirrors the scene above `top` into a rippled reflection below it."""
    arr = np.asarray(img, np.float32).copy()
    t = int(top * SS)
    hgt = arr.shape[0] - t
    src_rows = np.clip(2 * t - np.arange(t, t + hgt) - 1, 0, t - 1)
    rng = np.random.default_rng(seed)
    shift = (np.sin(np.arange(hgt) * 0.9) * 2 + rng.normal(0, 1.2, hgt)).astype(int)
    refl = arr[src_rows]
    for i in range(hgt):
        refl[i] = np.roll(refl[i], shift[i] * SS, axis=0)
    tint = np.asarray(tint + (255,), np.float32)
    depth = np.linspace(0.35, 0.75, hgt, dtype=np.float32)[:, None, None]
    arr[t:] = refl * (1 - depth * strength) + tint * depth * strength
    arr[t:t + SS, :, :3] = arr[t:t + SS, :, :3] * 0.6 + 255 * 0.2
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGBA")


def _finish(big):
    img = big.resize((W, H), Image.LANCZOS).convert("RGB")
    arr = np.asarray(img, np.float32) * theme.vignette(W, H, 0.3)[..., None]
    return theme.to_image(arr)


# ---------------------------------------------------------------- the cities

def denver():
    big = _sky([(0, (40, 30, 80)), (0.35, (150, 80, 110)), (0.55, (250, 150, 90)), (1, (250, 170, 110))],
               stars=40, seed=1)
    pen = Pen(big)
    mountains(pen, 330, [(40, 170, 120), (150, 210, 130), (270, 180, 120), (340, 150, 90)],
              (96, 84, 120, 255), (235, 230, 245, 255))
    mountains(pen, 340, [(90, 120, 100), (220, 110, 110)], (70, 60, 96, 255))
    rng = np.random.default_rng(2)
    _towers(pen, rng, -5, 350, 470, 60, 150, (50, 50, 76), (255, 220, 140, 255), lit=0.3)
    # The tower with the rounded crown.
    pen.rect(86, 470 - 230, 126, 470, (64, 66, 96, 255))
    pen.ellipse(86, 470 - 252, 126, 470 - 212, (64, 66, 96, 255))
    pen.rect(60, 470 - 190, 84, 470, (58, 60, 88, 255))
    pen.poly([(60, 280), (84, 280), (72, 262)], (58, 60, 88, 255))
    for wy in range(250, 466, 8):
        for wx in range(90, 122, 6):
            if (wx * 7 + wy * 3) % 5 < 2:
                pen.rect(wx, wy, wx + 3, wy + 4, (255, 226, 150, 255))
    return _finish(big)


def perth():
    big = _sky([(0, (60, 70, 140)), (0.4, (230, 120, 110)), (0.62, (255, 190, 110)), (1, (255, 200, 130))],
               sun=(250, 300, 16, (255, 240, 200)))
    pen = Pen(big)
    rng = np.random.default_rng(3)
    _towers(pen, rng, -5, 350, 380, 70, 200, (40, 70, 90), (255, 236, 170, 255), lit=0.2, width=(20, 36))
    pen.rect(70, 160, 110, 380, (34, 62, 84, 255))
    pen.poly([(70, 160), (110, 160), (90, 120)], (34, 62, 84, 255))
    pen.rect(89, 96, 91, 124, (34, 62, 84, 255))
    for x in (10, 190, 300):
        palm(pen, x, 382, 90 + (x % 30), {"body": (30, 34, 40, 255)})
    big = _water(big, 382, (40, 70, 110), seed=3)
    return _finish(big)


def moscow():
    big = _sky([(0, (10, 14, 40)), (0.5, (34, 44, 90)), (1, (70, 80, 120))], stars=110, seed=4)
    pen = Pen(big)
    rng = np.random.default_rng(5)
    _towers(pen, rng, -5, 350, 420, 40, 110, (30, 34, 56), (255, 220, 150, 255), lit=0.35)
    # The red wall with its towers and stars.
    wall = (150, 40, 40, 255)
    pen.rect(0, 400, 348, 470, wall)
    for x in range(0, 348, 10):
        pen.poly([(x, 400), (x + 6, 400), (x + 5, 393), (x + 3, 396), (x + 1, 393)], wall)
    for tx in (220, 310):
        pen.rect(tx - 14, 300, tx + 14, 470, (160, 46, 44, 255))
        pen.poly([(tx - 14, 300), (tx + 14, 300), (tx, 250)], (120, 110, 80, 255))
        pen.poly([(tx - 5, 246), (tx + 5, 246), (tx, 236)], (255, 70, 60, 255))
    onion_church(pen, 110, 400, {"body": (180, 60, 50, 255), "gold": (250, 210, 100, 255),
                                 "domes": [(60, 150, 80, 255), (240, 200, 60, 255), (60, 120, 200, 255),
                                           (230, 80, 60, 255), (250, 200, 90, 255)]})
    # Snow on the ground.
    pen.rect(0, 470, 348, 480, (220, 226, 240, 255))
    return _finish(big)


def paris():
    big = _sky([(0, (20, 30, 80)), (0.5, (70, 80, 150)), (0.8, (200, 130, 140)), (1, (230, 160, 140))],
               stars=50, seed=6)
    pen = Pen(big)
    eiffel(pen, 108, 392, {"body": (60, 44, 40, 255), "light": (255, 200, 110, 255)})
    rng = np.random.default_rng(7)
    # Rooftops with mansards and chimneys along the river.
    x = -4
    while x < 350:
        w = rng.uniform(30, 52)
        h = rng.uniform(40, 70)
        col = (110 + rng.integers(-10, 10), 96, 110, 255)
        pen.rect(x, 430 - h, x + w, 430, tuple(int(v) for v in col))
        pen.poly([(x - 2, 430 - h), (x + w + 2, 430 - h), (x + w - 6, 430 - h - 14), (x + 6, 430 - h - 14)],
                 (70, 74, 96, 255))
        pen.rect(x + w * 0.7, 430 - h - 22, x + w * 0.7 + 4, 430 - h - 10, (70, 74, 96, 255))
        for wy in np.arange(430 - h + 8, 424, 12):
            for wx in np.arange(x + 5, x + w - 6, 9):
                pen.rect(wx, wy, wx + 4, wy + 6, (255, 214, 140, 255) if rng.random() < 0.6 else (60, 60, 80, 255))
        x += w
    big = _water(big, 432, (40, 50, 90), seed=7)
    return _finish(big)


def lagos():
    big = _sky([(0, (60, 120, 200)), (0.6, (150, 200, 230)), (1, (230, 220, 190))],
               sun=(280, 90, 14, (255, 250, 220)))
    pen = Pen(big)
    rng = np.random.default_rng(8)
    _towers(pen, rng, -5, 350, 372, 60, 180, (120, 130, 150), (230, 240, 250, 255), lit=0.5, width=(22, 40))
    # A long bridge across the lagoon.
    pen.rect(0, 384, 348, 390, (200, 200, 200, 255))
    for x in range(6, 348, 24):
        pen.rect(x, 390, x + 4, 404, (180, 180, 180, 255))
    for x in (30, 150, 260):
        palm(pen, x, 376, 96, {"body": (40, 70, 40, 255)}, lean=0.12)
    big = _water(big, 404, (40, 110, 120), seed=8)
    return _finish(big)


def mumbai():
    big = _sky([(0, (70, 50, 110)), (0.45, (220, 110, 120)), (0.65, (255, 170, 110)), (1, (255, 190, 120))],
               sun=(60, 330, 18, (255, 230, 170)))
    pen = Pen(big)
    rng = np.random.default_rng(9)
    _towers(pen, rng, 150, 350, 400, 90, 230, (70, 56, 80), (255, 224, 150, 255), lit=0.3, width=(20, 34))
    gateway(pen, 100, 410, {"body": (200, 150, 110, 255), "arch": (120, 80, 80, 255)})
    big = _water(big, 412, (60, 60, 100), seed=9)
    return _finish(big)


def lhasa():
    big = _sky([(0, (20, 60, 150)), (0.5, (70, 130, 210)), (1, (170, 200, 230))])
    pen = Pen(big)
    mountains(pen, 320, [(20, 190, 110), (140, 240, 120), (260, 200, 110), (350, 170, 90)],
              (110, 120, 150, 255), (246, 248, 252, 255))
    mountains(pen, 350, [(70, 110, 120), (300, 120, 130)], (120, 110, 100, 255))
    pen.rect(0, 346, 348, 480, (150, 132, 100, 255))
    potala(pen, 110, 420, {"white": (236, 230, 216, 255), "red": (150, 50, 50, 255),
                           "gold": (230, 180, 70, 255), "hill": (140, 120, 90, 255),
                           "windows": (60, 40, 30, 255)})
    rng = np.random.default_rng(10)
    x = -4
    while x < 350:
        w = rng.uniform(16, 30)
        h = rng.uniform(16, 34)
        pen.rect(x, 470 - h, x + w, 470, (226, 216, 196, 255))
        pen.rect(x, 470 - h, x + w, 470 - h + 4, (130, 50, 40, 255))
        pen.rect(x + w * 0.4, 470 - h + 9, x + w * 0.6, 470 - h + 15, (70, 50, 40, 255))
        x += w + 2
    pen.rect(0, 470, 348, 480, (150, 130, 100, 255))
    return _finish(big)


def lima():
    big = _sky([(0, (120, 130, 150)), (0.5, (200, 190, 190)), (1, (240, 200, 170))])
    pen = Pen(big)
    rng = np.random.default_rng(11)
    # Sea cliffs with buildings along the top.
    pen.poly([(0, 300), (60, 296), (120, 306), (200, 300), (348, 304), (348, 480), (0, 480)], (150, 120, 90, 255))
    _towers(pen, rng, -5, 350, 302, 30, 110, (200, 190, 180), (250, 240, 200, 255), lit=0.3, width=(20, 36))
    cathedral(pen, 110, 302, {"body": (226, 210, 170, 255), "windows": (90, 60, 40, 255)})
    for k in range(6):
        y = 330 + k * 24
        pen.line([(0, y + 6), (120, y), (220, y + 10), (348, y + 4)], (120, 94, 70, 255), 2)
    pen.poly([(0, 430), (348, 420), (348, 480), (0, 480)], (70, 110, 130, 255))
    for k in range(5):
        y = 436 + k * 9
        pen.line([(0, y), (348, y - 8)], (230, 240, 240, 255), 1.2)
    return _finish(big)


DRAWERS = [denver, perth, moscow, paris, lagos, mumbai, lhasa, lima]

EMBLEMS = {
    "Denver": lambda pen: (mountains(pen, 40, [(14, 26, 14), (30, 30, 14)], 255),
                           pen.rect(20, 14, 28, 40, 255), pen.ellipse(20, 10, 28, 18, 255)),
    "Perth": lambda pen: (palm(pen, 16, 40, 30, {"body": 255}), pen.rect(28, 12, 36, 40, 255),
                          pen.poly([(28, 12), (36, 12), (32, 5)], 255)),
    "Moscow": lambda pen: _emblem_scaled(pen, onion_church, 24, 42, 0.17, {"body": 255}),
    "Paris": lambda pen: _emblem_scaled(pen, eiffel, 24, 44, 0.15, {"body": 255, "light": None, "sky": 0}),
    "Lagos": lambda pen: (palm(pen, 20, 42, 32, {"body": 255}, lean=0.2), pen.rect(4, 36, 44, 42, 255)),
    "Mumbai": lambda pen: _emblem_scaled(pen, gateway, 24, 40, 0.22, {"body": 255, "arch": 0}),
    "Lhasa": lambda pen: _emblem_scaled(pen, potala, 24, 40, 0.14, {"white": 255, "red": 255, "gold": 255,
                                                                   "hill": 255}),
    "Lima": lambda pen: _emblem_scaled(pen, cathedral, 24, 42, 0.17, {"body": 255, "windows": 0}),
}


def _emblem_scaled(pen, fn, cx, base, unit, colours):
    sub = Pen(pen.img, pen.s, ox=cx * (1 - unit) + pen.ox, oy=base * (1 - unit) + pen.oy, unit=unit)
    fn(sub, cx, base, colours)


def icon(name, lit):
    size, s = 48, 8
    mask = Image.new("L", (size * s, size * s), 0)
    EMBLEMS[name](Pen(mask, s))
    mask = mask.resize((size, size), Image.LANCZOS)
    inside = Image.new("L", (size, size), 0)
    inside.paste(theme.rounded_mask(40, 40, 20), (4, 4))
    mask = ImageChops.multiply(mask, inside)
    ring = theme.rounded_mask(46, 46, 23)
    disc = Image.new("L", (size, size), 0)
    disc.paste(ring, (1, 1))
    if lit:
        badge = theme.plate(46, 46, 400, radius=23, face_dark=(160, 90, 30), face_light=(255, 200, 110), rim=2)
        fg, glow = (255, 252, 236), (255, 230, 160)
    else:
        badge = theme.plate(46, 46, 401, radius=23, face_dark=(40, 38, 44), face_light=(90, 86, 92), rim=2)
        fg, glow = (150, 146, 150), None
    img = Image.new("RGBA", (size, size), (30, 24, 24, 255))
    over(img, badge, (1, 1))
    inner = theme.scale_mask(mask, 1.0)
    if glow:
        over(img, theme.glow_layer(inner, (120, 50, 0), 2, 1.0))
    else:
        over(img, theme.colour_layer(theme.scale_mask(theme.shift(inner, 1, 1), 0.8), (10, 8, 10)))
    over(img, theme.colour_layer(inner, fg))
    return img.convert("RGB")


def icon_row():
    sheet = Image.new("RGB", (384, 96))
    for i, (name, *_rest) in enumerate(world_map.CITIES):
        sheet.paste(icon(name, False), (48 * i, 0))
        sheet.paste(icon(name, True), (48 * i, 48))
    return sheet


def make(out):
    pictures = []
    for i, draw in enumerate(DRAWERS):
        img = draw()
        out.save_jpeg("city%d.jpg" % (i + 1), img, quality=86, progressive=True)
        pictures.append(img)
    out.save_jpeg("worldicon.jpg", icon_row(), quality=92, subsampling=0)
    return pictures
