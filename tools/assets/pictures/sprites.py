"""Small pictures: block tiles, the crumble animation, particles, cursors, marks,
the needle, the bomb, the aeroplane and its shadow, slider knobs and grid lines.

Shapes are drawn four times larger and reduced, which gives clean soft edges.
"""
import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import theme
from theme import over

S = 4  # supersampling factor

# Ten block colours, chosen to stay far apart (the tests check the tile means).
TILE_COLOURS = [
    (226, 30, 30),    # 0 red: single block
    (250, 132, 10),   # 1 orange: L and J
    (250, 236, 50),   # 2 yellow: plus
    (50, 190, 50),    # 3 green: S and Z
    (30, 210, 226),   # 4 cyan: long S and Z
    (40, 78, 240),    # 5 blue: T
    (150, 50, 232),   # 6 purple: square
    (250, 80, 190),   # 7 pink: bar
    (232, 234, 242),  # 8 silver: C
    (70, 72, 86),     # 9 charcoal: F
]


def _down(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def _poly_mask(w, h, polys, width=0):
    m = Image.new("L", (w * S, h * S), 0)
    d = ImageDraw.Draw(m)
    for p in polys:
        d.polygon([(x * S, y * S) for x, y in p], fill=255)
    return m


def _rgba_from(colour_arr, mask_small):
    img = theme.to_image(colour_arr).convert("RGBA")
    img.putalpha(mask_small)
    return img


# ---------------------------------------------------------------- tiles

def tile(colour, size=24, seed=0):
    """A glossy bevelled block that fills its square (it sits in a grid)."""
    n = size * S
    c = np.asarray(colour, np.float32)
    ys, xs = np.mgrid[0:n, 0:n].astype(np.float32) / (n - 1)
    shade = 1.12 - 0.3 * ys - 0.08 * xs
    body = c[None, None, :] * shade[..., None]
    # Bevel: lighter top and left edges, darker bottom and right.
    b = 3.0 * S / n
    top = ys < b
    left = xs < b
    bottom = ys > 1 - b
    right = xs > 1 - b
    white = np.asarray((255, 255, 255), np.float32)
    body = np.where((top | left)[..., None] & ~(bottom | right)[..., None],
                    body + (white - body) * 0.45, body)
    body = np.where((bottom | right)[..., None], body * 0.55, body)
    # Inner gloss: a soft bright band across the upper half.
    gloss = np.clip(1 - ((xs - 0.38) ** 2 / 0.12 + (ys - 0.28) ** 2 / 0.03), 0, 1) ** 1.5
    body = body + (white - body) * (gloss[..., None] * 0.55)
    # Thin dark outline so neighbours stay apart.
    edge = (xs < 1.0 / size) | (ys < 1.0 / size) | (xs > 1 - 1.0 / size) | (ys > 1 - 1.0 / size)
    body = np.where(edge[..., None], c * 0.3, body)
    img = theme.to_image(body).resize((size, size), Image.LANCZOS)
    return img


def tiles():
    sheet = Image.new("RGB", (240, 24))
    for i, c in enumerate(TILE_COLOURS):
        sheet.paste(tile(c, 24, i), (24 * i, 0))
    return sheet


# ---------------------------------------------------------------- crumble

def crumble_frames():
    """Sixteen 39 x 39 frames (colour, alpha) of a stone cell breaking and turning to dust.

    The cell sits at frame columns 8-31, rows 0-23. Frames 0-4 still show the block (it is
    already erased from the board by then), cracking wider; from 5 on it falls apart.
    """
    rng = np.random.default_rng(505)
    n = 39 * S
    cell = 24 * S
    ox, oy = 8 * S, 0
    # Fragments: nearest-seed cells inside the block.
    grid = np.array([[(i + 0.5) / 3, (j + 0.5) / 3] for j in range(3) for i in range(3)])
    seeds = (grid + rng.uniform(-0.11, 0.11, grid.shape)) * cell
    yy, xx = np.mgrid[0:cell, 0:cell].astype(np.float32)
    dist = np.stack([(xx - sx) ** 2 + (yy - sy) ** 2 for sx, sy in seeds])
    label = dist.argmin(axis=0)
    second = np.sort(dist, axis=0)[1]
    seam = np.sqrt(second) - np.sqrt(dist.min(axis=0))  # distance to the nearest crack
    base = theme.stone(cell, cell, 77, (96, 84, 72), (178, 162, 140), 0.35)
    yyn = yy / cell
    xxn = xx / cell
    base *= (1.12 - 0.35 * yyn - 0.1 * xxn)[..., None]
    edge = (xx < 2 * S) | (yy < 2 * S)
    base = np.where(edge[..., None], base * 1.25, base)
    edge2 = (xx > cell - 2 * S) | (yy > cell - 2 * S)
    base = np.where(edge2[..., None], base * 0.6, base)
    centres = np.array([[xx[label == k].mean() if (label == k).any() else cell / 2,
                         yy[label == k].mean() if (label == k).any() else cell / 2]
                        for k in range(len(seeds))])
    vel = (centres - cell / 2) / (cell / 2)
    vel = vel * np.array([1.6, 0.6]) + rng.normal(0, 0.25, vel.shape)
    dust = [(rng.uniform(0.2, 0.8) * cell + ox, rng.uniform(0.4, 1.0) * cell + oy,
             rng.uniform(3, 6) * S, rng.uniform(-0.8, 0.8)) for _ in range(7)]

    colours, alphas = [], []
    for g in range(16):
        rgb = np.zeros((n, n, 3), np.float32)
        a = np.zeros((n, n), np.float32)
        rgb[...] = (120, 104, 88)
        # Dust clouds swell from frame 3 and thin out.
        if g >= 3:
            t = (g - 3) / 12.0
            for dx, dy, r0, drift in dust:
                r = r0 * (1 + 2.2 * t)
                cx = dx + drift * 10 * S * t
                cy = dy + 6 * S * t
                yy2, xx2 = np.mgrid[0:n, 0:n].astype(np.float32)
                blob = np.clip(1 - ((xx2 - cx) ** 2 + (yy2 - cy) ** 2) / (r * r), 0, 1)
                strength = 0.55 * (1 - t) ** 0.7
                a = np.maximum(a, blob * strength * 255)
            rgb[...] = (150, 134, 116)
        if g <= 4:
            # Whole block; hairline cracks that open and let the pieces drift apart.
            gap = 0.35 * g * S
            line = (0.5 + 0.2 * g) * S
            for k in range(len(seeds)):
                part = (label == k) & (seam > gap)
                ys_, xs_ = np.nonzero(part)
                block = base[ys_, xs_]
                near = seam[ys_, xs_] <= gap + line
                block = np.where(near[:, None], block * 0.42, block)
                dx = vel[k, 0] * 0.45 * g * S
                dy = vel[k, 1] * 0.3 * g * S + (g * S) // 3
                ty = np.clip(np.round(ys_ + oy + dy).astype(int), 0, n - 1)
                tx = np.clip(np.round(xs_ + ox + dx).astype(int), 0, n - 1)
                rgb[ty, tx] = block
                a[ty, tx] = 255
        elif g <= 13:
            t = (g - 4) / 9.0
            shrink = (1.0 + 2.4 * t) * S
            for k in range(len(seeds)):
                part = (label == k) & (seam > shrink)
                if not part.any():
                    continue
                ys_, xs_ = np.nonzero(part)
                dx = vel[k, 0] * (1.8 + 11 * t) * S
                dy = (vel[k, 1] * (1.2 + 3 * t) + 2 + 13 * t * t) * S
                ty = np.round(ys_ + oy + dy).astype(int)
                tx = np.round(xs_ + ox + dx).astype(int)
                ok = (ty >= 0) & (ty < n) & (tx >= 0) & (tx < n)
                rgb[ty[ok], tx[ok]] = base[ys_[ok], xs_[ok]] * (1 - 0.35 * t)
                a[ty[ok], tx[ok]] = 255 * (1 - 0.4 * t)
        colour = theme.to_image(rgb).resize((39, 39), Image.LANCZOS)
        alpha = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "L").resize((39, 39), Image.LANCZOS)
        if g == 15:
            alpha = Image.new("L", (39, 39), 0)
        colours.append(colour)
        alphas.append(alpha)
    sheet = Image.new("RGB", (624, 39))
    sheet_a = Image.new("L", (624, 39))
    for g in range(16):
        sheet.paste(colours[g], (39 * g, 0))
        sheet_a.paste(alphas[g], (39 * g, 0))
    return sheet, sheet_a


# ---------------------------------------------------------------- particles

def _radial(size, power=1.6, scale=1.0):
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float32)
    c = (size - 1) / 2
    r = np.sqrt((xx - c) ** 2 + (yy - c) ** 2) / (size / 2)
    return np.clip(1 - r, 0, 1) ** power * scale


def spark_and_dust():
    """exp.jpg (a hot spark), exp_dust.jpg (a grey-brown puff) and their shared alpha."""
    size = 18
    core = _radial(size, 2.2)
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float32)
    c = (size - 1) / 2
    ang = np.arctan2(yy - c, xx - c)
    rays = np.clip(np.cos(ang * 4) ** 8, 0, 1) * _radial(size, 0.8)
    heat = np.clip(core * 1.4 + rays * 0.6, 0, 1)
    spark = theme.lerp((230, 70, 10), (255, 250, 220), heat)
    spark = theme.lerp((120, 30, 0), spark, np.clip(heat * 3, 0, 1))
    puff_n = theme.value_noise(size, size, 31, octaves=3, base=2)
    puff = theme.lerp((92, 80, 68), (206, 190, 170), np.clip(puff_n * 0.7 + _radial(size, 1) * 0.5, 0, 1))
    alpha = np.clip(_radial(size, 1.3) * 300, 0, 255)
    return (theme.to_image(spark), theme.to_image(puff),
            Image.fromarray(alpha.astype(np.uint8), "L"))


# ---------------------------------------------------------------- cursors

def _draw_shape(w, h, draw_fn):
    """draw_fn(draw, s) paints at S-times scale in 255 on an L image; returns the small mask."""
    m = Image.new("L", (w * S, h * S), 0)
    draw_fn(ImageDraw.Draw(m), S)
    return m.resize((w, h), Image.LANCZOS)


def _outlined(mask_fill, mask_outline, fill_rgb, outline_rgb=(24, 14, 8), shade=True):
    w, h = mask_fill.size
    ys = np.linspace(0, 1, h, dtype=np.float32)[:, None]
    fill = np.asarray(fill_rgb, np.float32)[None, None, :] * (1.1 - 0.3 * ys[..., None])
    fill = np.broadcast_to(fill, (h, w, 3))
    f = np.asarray(mask_fill, np.float32)[..., None] / 255
    o = np.asarray(mask_outline, np.float32)[..., None] / 255
    outline = np.asarray(outline_rgb, np.float32)
    col = outline + (fill - outline) * np.clip(f * 1.2, 0, 1)
    alpha = np.maximum(o[..., 0], f[..., 0])
    return theme.to_image(col), Image.fromarray((alpha * 255).astype(np.uint8), "L")


def arrow_cursor():
    """Arrow with its tip at picture pixel (4, 0)."""
    w, h = 22, 28
    pts = [(3.7, -0.8), (3.7, 19.5), (8.6, 15.5), (12.2, 23.5), (15.4, 22), (11.8, 14.5), (18.2, 14.5)]
    inner = [(5.8, 3.6), (5.8, 16.6), (9.4, 13.2), (13, 21.4), (13.9, 20.9), (10.4, 13.2), (15, 13.2)]
    outline = _draw_shape(w, h, lambda d, s: d.polygon([(x * s, y * s) for x, y in pts], fill=255))
    fill = _draw_shape(w, h, lambda d, s: d.polygon([(x * s, y * s) for x, y in inner], fill=255))
    return _outlined(fill, outline, (255, 214, 130))


def _hand(closed):
    w, h = 24, 26

    def palm(d, s, grow):
        g = grow * s
        if closed:
            d.rounded_rectangle((4 * s - g, 9 * s - g, 20 * s + g, 23 * s + g), 5 * s + g, fill=255)
            for i in range(4):
                x = 5 + i * 3.7
                d.rounded_rectangle((x * s - g, 6 * s - g, (x + 3.4) * s + g, 12 * s + g), 1.7 * s + g, fill=255)
            d.rounded_rectangle((1.5 * s - g, 12 * s - g, 7 * s + g, 17 * s + g), 2.5 * s + g, fill=255)
        else:
            d.rounded_rectangle((4 * s - g, 11 * s - g, 19 * s + g, 24 * s + g), 5 * s + g, fill=255)
            d.rounded_rectangle((7 * s - g, 1 * s - g, 10.6 * s + g, 15 * s + g), 1.8 * s + g, fill=255)
            for i, top in enumerate((7, 8, 9.5)):
                x = 10.8 + i * 2.9
                d.rounded_rectangle((x * s - g, top * s - g, (x + 2.8) * s + g, 15 * s + g), 1.4 * s + g, fill=255)
            d.rounded_rectangle((0.8 * s - g, 12 * s - g, 6 * s + g, 18.5 * s + g), 2.5 * s + g, fill=255)
    outline = _draw_shape(w, h, lambda d, s: palm(d, s, 1.2))
    fill = _draw_shape(w, h, lambda d, s: palm(d, s, 0))
    return _outlined(fill, outline, (250, 224, 190))


def hand_cursor():
    return _hand(False)


def grab_cursor():
    return _hand(True)


# ---------------------------------------------------------------- marks and knobs

def needle():
    """9 x 7, pointing right, tip at (7, 3)."""
    w, h = 9, 7
    outline = _draw_shape(w, h, lambda d, s: d.polygon([(0, 0), (0, 7 * s), (8 * s, 3.5 * s)], fill=255))
    fill = _draw_shape(w, h, lambda d, s: d.polygon([(0, 1.2 * s), (0, 5.8 * s), (6.2 * s, 3.5 * s)], fill=255))
    return _outlined(fill, outline, (255, 80, 40), (60, 0, 0))


def check_mark():
    w = h = 26
    pts = [(3, 13), (10, 20), (23, 5)]
    outline = _draw_shape(w, h, lambda d, s: d.line([(x * s, y * s) for x, y in pts], fill=255, width=int(6.5 * s), joint="curve"))
    fill = _draw_shape(w, h, lambda d, s: d.line([(x * s, y * s) for x, y in pts], fill=255, width=int(3.6 * s), joint="curve"))
    return _outlined(fill, outline, (110, 236, 90), (10, 40, 6))


def cross(size, colour, outline_colour, thickness, pad):
    a, b = pad, size - pad

    def draw(width):
        def f(d, s):
            d.line([(a * s, a * s), (b * s, b * s)], fill=255, width=int(width * s))
            d.line([(a * s, b * s), (b * s, a * s)], fill=255, width=int(width * s))
        return f
    outline = _draw_shape(size, size, draw(thickness + 3))
    fill = _draw_shape(size, size, draw(thickness))
    return _outlined(fill, outline, colour, outline_colour)


def disabled_mark():
    return cross(22, (170, 160, 150), (30, 24, 20), 3.2, 4.5)


def mute_cross():
    return cross(40, (240, 50, 36), (50, 0, 0), 6, 7)


def slider_knob(colour, seed):
    """An opaque square knob: a raised stone button with grip lines."""
    size = 24
    img = theme.plate(size, size, seed, radius=5,
                      face_dark=tuple(c * 0.55 for c in colour), face_light=colour)
    bg = Image.new("RGBA", (size, size), theme.STONE_DARK + (255,))
    over(bg, img)
    grip = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(grip)
    for x in (8, 12, 16):
        d.line([(x, 7), (x, 16)], fill=(40, 24, 10, 200))
        d.line([(x + 1, 7), (x + 1, 16)], fill=(255, 240, 200, 140))
    over(bg, grip)
    return bg.convert("RGB")


def grid_lines():
    vert = Image.new("L", (1, 24), 220)
    horz = Image.new("L", (24, 1), 220)
    return vert, horz


def card_highlight():
    """Soft white rounded bar for the difficulty card's buttons (alpha is its own blue)."""
    w, h = 92, 34
    m = theme.rounded_mask(w - 4, h - 4, 9)
    big = Image.new("L", (w, h), 0)
    big.paste(m, (2, 2))
    return theme.blur(big, 1.5)


# ---------------------------------------------------------------- bomb

def bomb(size=48, seed=3):
    """Black round bomb with a brass cap, a fuse and a spark, seen slightly from above."""
    n = size * S
    sc = size / 48.0
    cx, cy, r = 22 * sc * S, 28 * sc * S, 17 * sc * S
    yy, xx = np.mgrid[0:n, 0:n].astype(np.float32)
    dd = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2) / r
    sphere = dd <= 1
    light = np.clip(1 - np.sqrt((xx - (cx - r * 0.4)) ** 2 + (yy - (cy - r * 0.45)) ** 2) / (r * 1.3), 0, 1)
    col = np.zeros((n, n, 3), np.float32)
    col[...] = (34, 30, 38)
    col = col + np.asarray((120, 118, 140), np.float32) * (light[..., None] ** 2)
    specular = np.clip(1 - np.sqrt((xx - (cx - r * 0.42)) ** 2 + (yy - (cy - r * 0.5)) ** 2) / (r * 0.22), 0, 1)
    col = col + (255 - col) * specular[..., None] * 0.9
    alpha = sphere.astype(np.float32)
    img = Image.fromarray(np.clip(col, 0, 255).astype(np.uint8), "RGB").convert("RGBA")
    img.putalpha(Image.fromarray((alpha * 255).astype(np.uint8), "L"))
    d = ImageDraw.Draw(img)
    # Brass cap
    capx, capy = cx + r * 0.45, cy - r * 0.82
    d.rounded_rectangle((capx - 5 * sc * S, capy - 5 * sc * S, capx + 5 * sc * S, capy + 4 * sc * S),
                        2 * S, fill=(196, 150, 60, 255), outline=(70, 44, 10, 255), width=int(S * sc))
    # Fuse: a short curve to the upper right
    pts = []
    for i in range(13):
        t = i / 12
        pts.append((capx + (2 + 10 * t) * sc * S, capy - (3 + 10 * t - 5 * t * t) * sc * S))
    d.line(pts, fill=(120, 90, 50, 255), width=int(2.4 * S * sc), joint="curve")
    img = img.resize((size, size), Image.LANCZOS)
    # Spark at the fuse end
    ex, ey = pts[-1][0] / S, pts[-1][1] / S
    spark_size = max(7, int(11 * sc)) | 1
    sp = _radial(spark_size, 1.2)
    yy2, xx2 = np.mgrid[0:spark_size, 0:spark_size].astype(np.float32)
    c = (spark_size - 1) / 2
    ang = np.arctan2(yy2 - c, xx2 - c)
    rays = np.clip(np.cos(ang * 3) ** 10, 0, 1) * _radial(spark_size, 0.5)
    heat = np.clip(sp * 1.5 + rays, 0, 1)
    scol = theme.lerp((255, 120, 20), (255, 255, 210), np.clip(heat * 1.3, 0, 1))
    spark = theme.to_image(scol).convert("RGBA")
    spark.putalpha(Image.fromarray((np.clip(heat, 0, 1) * 255).astype(np.uint8), "L"))
    over(img, spark, (int(round(ex - c)), int(round(ey - c))))
    return img


# ---------------------------------------------------------------- aeroplane

def plane_shape(grow=0.0):
    """Polygons of a small airliner seen from above, nose up, in a 66 x 65 box."""
    g = grow
    cx = 33
    fus = [(cx - 3.6 - g, 10), (cx - 2.4 - g, 5 - g), (cx, 2 - g), (cx + 2.4 + g, 5 - g), (cx + 3.6 + g, 10),
           (cx + 3.4 + g, 50), (cx + 1.5 + g, 60 + g), (cx - 1.5 - g, 60 + g), (cx - 3.4 - g, 50)]
    wing = [(cx - 3, 22 - g), (cx + 3, 22 - g), (cx + 31 + g, 36 - g), (cx + 31 + g, 40 + g), (cx + 3, 33 + g),
            (cx - 3, 33 + g), (cx - 31 - g, 40 + g), (cx - 31 - g, 36 - g)]
    tail = [(cx - 2, 49 - g), (cx + 2, 49 - g), (cx + 12 + g, 56 - g), (cx + 12 + g, 59 + g), (cx + 2, 57 + g),
            (cx - 2, 57 + g), (cx - 12 - g, 59 + g), (cx - 12 - g, 56 - g)]
    return [fus, wing, tail]


def plane():
    w, h = 66, 65
    outline = _poly_mask(w, h, plane_shape(1.0)).resize((w, h), Image.LANCZOS)
    fill_m = _poly_mask(w, h, plane_shape(0.0)).resize((w, h), Image.LANCZOS)
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    base = np.zeros((h, w, 3), np.float32)
    base[...] = (236, 238, 244)
    # Shading across the fuselage and along the wings.
    base *= (1.05 - 0.25 * np.abs(xs - 33) / 33)[..., None]
    # Red cheat line down the fuselage and red wing tips and tail.
    red = np.asarray((210, 40, 36), np.float32)
    stripe = (np.abs(xs - 33) < 1.2) & (ys > 12) & (ys < 48)
    tips = (np.abs(xs - 33) > 26) & (ys > 33) & (ys < 42)
    tail_mark = (ys > 50) & (np.abs(xs - 33) < 3)
    base = np.where((stripe | tips | tail_mark)[..., None], red, base)
    # Cockpit windows
    cockpit = ((xs - 33) ** 2 / 4 + (ys - 7) ** 2 / 3) < 1
    base = np.where(cockpit[..., None], np.asarray((40, 70, 120), np.float32), base)
    # Engines under the wings
    for ex in (33 - 13, 33 + 13):
        eng = ((xs - ex) ** 2 / 3.2 + (ys - 27.5) ** 2 / 16) < 1
        base = np.where(eng[..., None], np.asarray((150, 156, 170), np.float32), base)
    f = np.asarray(fill_m, np.float32)[..., None] / 255
    col = np.asarray((40, 44, 56), np.float32) + (base - np.asarray((40, 44, 56), np.float32)) * np.clip(f * 1.3, 0, 1)
    alpha = np.maximum(np.asarray(outline, np.float32), np.asarray(fill_m, np.float32))
    # Engines reach past the wing outline a little: include them in the alpha.
    for ex in (33 - 13, 33 + 13):
        eng = ((xs - ex) ** 2 / 3.2 + (ys - 27.5) ** 2 / 16) < 1.3
        alpha = np.where(eng, 255, alpha)
    return theme.to_image(col), Image.fromarray(alpha.astype(np.uint8), "L")


def plane_shadow():
    m = _poly_mask(66, 65, plane_shape(0.5)).resize((66, 65), Image.LANCZOS)
    return theme.scale_mask(theme.blur(m, 1.6), 0.55)


# ---------------------------------------------------------------- writing

def make(out):
    out.save_jpeg("tiles.jpg", tiles(), quality=94, subsampling=0)
    sheet, sheet_a = crumble_frames()
    out.save_jpeg("crumble.jpg", sheet, quality=92, subsampling=0, alpha_of="crumblea.gif")
    out.save_grey_gif("crumblea.gif", sheet_a)

    spark, puff, alpha = spark_and_dust()
    out.save_jpeg("exp.jpg", spark, quality=95, subsampling=0, alpha_of="expa.gif")
    out.save_jpeg("exp_dust.jpg", puff, quality=95, subsampling=0, alpha_of="expa.gif")
    out.save_grey_gif("expa.gif", alpha)

    for name, (colour, alpha) in (("cursor", arrow_cursor()), ("hand", hand_cursor()),
                                  ("grab", grab_cursor())):
        out.save_jpeg(name + ".jpg", colour, quality=95, subsampling=0, alpha_of=name + "a.gif")
        out.save_grey_gif(name + "a.gif", alpha)

    colour, alpha = needle()
    out.save_jpeg("needle.jpg", colour, quality=95, subsampling=0, alpha_of="needlea.gif")
    out.save_grey_gif("needlea.gif", alpha)

    b = bomb()
    out.save_jpeg("bomb.jpg", b.convert("RGB"), quality=92, subsampling=0, alpha_of="bomba.gif")
    out.save_grey_gif("bomba.gif", b.getchannel("A"))

    colour, alpha = plane()
    out.save_jpeg("plane.jpg", colour, quality=92, subsampling=0, alpha_of="planea.gif")
    out.save_grey_gif("planea.gif", alpha)
    out.save_gif("black.gif", Image.new("RGB", (66, 65), (0, 0, 0)), alpha_of="planeshadow.gif")
    out.save_grey_gif("planeshadow.gif", plane_shadow())

    colour, alpha = mute_cross()
    out.save_jpeg("xmute.jpg", colour, quality=95, subsampling=0, alpha_of="xmutea.gif")
    out.save_grey_gif("xmutea.gif", alpha)
    colour, alpha = disabled_mark()
    out.save_jpeg("x.jpg", colour, quality=95, subsampling=0, alpha_of="xa.gif")
    out.save_grey_gif("xa.gif", alpha)
    colour, alpha = check_mark()
    out.save_gif("check.gif", colour, alpha_of="checka.gif")
    out.save_grey_gif("checka.gif", alpha)

    out.save_gif("slider1.gif", slider_knob((250, 178, 70), 41))
    out.save_gif("slider2.gif", slider_knob((90, 200, 200), 42))
    vert, horz = grid_lines()
    out.save_grey_gif("vertline.gif", vert, levels=True, alpha_of="vertline.gif")
    out.save_grey_gif("horzline.gif", horz, levels=True, alpha_of="horzline.gif")
    out.save_grey_gif("button_highlighta.gif", card_highlight(), alpha_of="button_highlighta.gif")
