"""The game's look: palette, type faces, stone textures, plates, buttons and lettering.

Everything is drawn from fixed seeds so a regeneration gives the same bytes.
"""
import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# Palette: warm light on layered rock.
NIGHT = (20, 16, 24)
SLATE = (44, 38, 42)
STONE_DARK = (64, 52, 46)
STONE = (108, 90, 74)
STONE_LIGHT = (164, 140, 112)
SAND = (222, 200, 160)
SAND_LIGHT = (240, 226, 196)
INK = (46, 28, 16)
AMBER = (255, 176, 64)
EMBER = (226, 98, 34)
LAVA = (255, 120, 40)
CREAM = (255, 244, 222)
SKY_TOP = (28, 22, 48)
SKY_LOW = (236, 128, 60)

_FONT_DIR = "/usr/share/fonts/truetype/"
FACES = {
    "sans": _FONT_DIR + "dejavu/DejaVuSans.ttf",
    "sans-bold": _FONT_DIR + "dejavu/DejaVuSans-Bold.ttf",
    "condensed-bold": _FONT_DIR + "dejavu/DejaVuSansCondensed-Bold.ttf",
    "serif-bold": _FONT_DIR + "dejavu/DejaVuSerif-Bold.ttf",
    "serif-condensed-bold": _FONT_DIR + "dejavu/DejaVuSerifCondensed-Bold.ttf",
    "liberation-bold": _FONT_DIR + "liberation2/LiberationSans-Bold.ttf",
    "liberation": _FONT_DIR + "liberation2/LiberationSans-Regular.ttf",
}


def font(face, size):
    return ImageFont.truetype(FACES[face], size)


# ---------------------------------------------------------------- noise and textures

def value_noise(w, h, seed, octaves=5, base=4, persistence=0.55):
    """Fractal value noise in 0..1, shape (h, w)."""
    rng = np.random.default_rng(seed)
    total = np.zeros((h, w), np.float32)
    amp, norm = 1.0, 0.0
    cells = base
    for _ in range(octaves):
        gw = max(2, int(cells * w / max(w, h)) + 2)
        gh = max(2, int(cells * h / max(w, h)) + 2)
        grid = rng.random((gh, gw)).astype(np.float32)
        img = Image.fromarray(grid, mode="F").resize((w, h), Image.BICUBIC)
        total += amp * np.asarray(img)
        norm += amp
        amp *= persistence
        cells *= 2
    total /= norm
    lo, hi = float(total.min()), float(total.max())
    return (total - lo) / max(hi - lo, 1e-6)


def lerp(a, b, t):
    a = np.asarray(a, np.float32)
    b = np.asarray(b, np.float32)
    t = np.asarray(t, np.float32)
    if t.ndim == 2:
        t = t[..., None]
    return a + (b - a) * t


def to_image(rgb):
    return Image.fromarray(np.clip(np.asarray(rgb) + 0.5, 0, 255).astype(np.uint8), "RGB")


def stone(w, h, seed, dark=STONE_DARK, light=STONE_LIGHT, grain=0.25):
    """Speckled stone: soft mottling plus fine grain."""
    mott = value_noise(w, h, seed, octaves=5, base=3)
    fine = np.random.default_rng(seed + 1).random((h, w)).astype(np.float32)
    t = np.clip(mott * (1 - grain) + fine * grain, 0, 1)
    return lerp(dark, light, t)


def strata(w, h, seed, colours=None, band=18.0, wobble=10.0, tilt=0.0):
    """Layered rock: bands of warm colours with wavy, noisy boundaries."""
    if colours is None:
        colours = [(92, 64, 48), (132, 96, 64), (170, 128, 82), (116, 84, 60),
                   (82, 60, 50), (150, 112, 74), (104, 76, 58), (186, 146, 96)]
    rng = np.random.default_rng(seed)
    warp = value_noise(w, h, seed + 7, octaves=4, base=3) - 0.5
    ys = np.arange(h, dtype=np.float32)[:, None] + warp * wobble * 2 + \
        np.arange(w, dtype=np.float32)[None, :] * tilt
    thick = rng.uniform(0.5, 1.6, 64) * band
    edges = np.cumsum(thick) - band * 8
    idx = np.searchsorted(edges, ys)
    order = rng.integers(0, len(colours), 64)
    pal = np.asarray(colours, np.float32)[order]
    rgb = pal[np.clip(idx, 0, 63)]
    grain = stone(w, h, seed + 3, dark=(0, 0, 0), light=(1, 1, 1), grain=0.5)[..., :1]
    return rgb * (0.78 + 0.32 * grain)


def vertical_gradient(w, h, stops):
    """stops: list of (position 0..1, colour)."""
    ys = np.linspace(0, 1, h, dtype=np.float32)
    out = np.zeros((h, w, 3), np.float32)
    for c in range(3):
        col = np.interp(ys, [s[0] for s in stops], [s[1][c] for s in stops])
        out[..., c] = col[:, None]
    return out


# ---------------------------------------------------------------- masks and layers

def rounded_mask(w, h, radius, scale=4):
    big = Image.new("L", (w * scale, h * scale), 0)
    ImageDraw.Draw(big).rounded_rectangle((0, 0, w * scale - 1, h * scale - 1),
                                          radius * scale, fill=255)
    return big.resize((w, h), Image.LANCZOS)


def solid(w, h, colour, alpha=255):
    return Image.new("RGBA", (w, h), tuple(colour) + (alpha,))


def with_alpha(rgb_image, mask):
    out = rgb_image.convert("RGBA")
    out.putalpha(mask)
    return out


def shift(mask, dx, dy):
    return ImageChops.offset(mask, dx, dy)


def blur(mask, radius):
    return mask.filter(ImageFilter.GaussianBlur(radius))


def colour_layer(mask, colour):
    layer = Image.new("RGBA", mask.size, tuple(colour) + (0,))
    layer.putalpha(mask)
    return layer


def scale_mask(mask, factor):
    arr = np.asarray(mask, np.float32) * factor
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "L")


def over(base, layer, xy=(0, 0)):
    """Composites an RGBA layer onto an RGBA base in place."""
    base.alpha_composite(layer, dest=(int(xy[0]), int(xy[1])))
    return base


def glow_layer(mask, colour, radius, strength=1.0):
    return colour_layer(scale_mask(blur(mask, radius), strength), colour)


# ---------------------------------------------------------------- plates and buttons

def plate(w, h, seed, radius=8, face_dark=STONE_DARK, face_light=STONE_LIGHT,
          rim=2, face=None):
    """A bevelled stone slab: light upper-left edge, dark lower-right edge."""
    if face is None:
        face = stone(w, h, seed, face_dark, face_light)
    img = with_alpha(to_image(face), rounded_mask(w, h, radius))
    shape = rounded_mask(w, h, radius)
    inner = rounded_mask(w - 2 * rim, h - 2 * rim, max(1, radius - rim))
    inner_full = Image.new("L", (w, h), 0)
    inner_full.paste(inner, (rim, rim))
    edge = ImageChops.subtract(shape, inner_full)
    hi = ImageChops.multiply(edge, shift(ImageChops.invert(inner_full), rim, rim))
    lo = ImageChops.multiply(edge, shift(ImageChops.invert(inner_full), -rim, -rim))
    over(img, colour_layer(scale_mask(hi, 0.55), (255, 236, 200)))
    over(img, colour_layer(scale_mask(lo, 0.7), (10, 6, 4)))
    outline = ImageChops.subtract(shape, shift_inset(shape, 1))
    over(img, colour_layer(scale_mask(outline, 0.8), (16, 10, 8)))
    return img


def shift_inset(mask, n):
    """The mask shrunk by n pixels (a cheap erosion)."""
    return mask.filter(ImageFilter.MinFilter(2 * n + 1))


def inset_slot(w, h, fill=(30, 22, 20), radius=5):
    """A recessed slot: an inner shadow along the top-left, a light lip bottom-right."""
    pad = 6
    shape = rounded_mask(w, h, radius)
    face = stone(w, h, 901 + w + h, tuple(c * 0.8 for c in fill),
                 tuple(min(255, c * 1.15) for c in fill), 0.3)
    img = with_alpha(to_image(face), shape)
    big = Image.new("L", (w + 2 * pad, h + 2 * pad), 255)
    big.paste(ImageChops.invert(shape), (pad, pad))
    def inner(dx, dy, r):
        m = blur(ImageChops.offset(big, dx, dy), r).crop((pad, pad, pad + w, pad + h))
        return ImageChops.multiply(m, shape)
    over(img, colour_layer(scale_mask(inner(2, 2, 1.5), 0.85), (0, 0, 0)))
    over(img, colour_layer(scale_mask(inner(-1, -1, 0.8), 0.45), (255, 232, 190)))
    return img


def text_mask(text, face, size, spacing=0, align="center", line_gap=4):
    """Grey mask of a text block, tight to its ink, with a 2-pixel margin."""
    f = font(face, size)
    lines = text.split("\n")
    widths, boxes = [], []
    for line in lines:
        box = f.getbbox(line) if line else (0, 0, 0, 0)
        boxes.append(box)
        widths.append(_spaced_width(f, line, spacing))
    ascent, descent = f.getmetrics()
    line_h = ascent + descent
    w = max(widths) + 4
    h = line_h * len(lines) + line_gap * (len(lines) - 1) + 4
    mask = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(mask)
    y = 2
    for line, lw in zip(lines, widths):
        x = 2 if align == "left" else (w - lw) // 2 if align == "center" else w - 2 - lw
        _draw_spaced(d, (x, y), line, f, spacing)
        y += line_h + line_gap
    bbox = mask.getbbox() or (0, 0, 1, 1)
    return mask.crop((max(0, bbox[0] - 2), max(0, bbox[1] - 2),
                      min(w, bbox[2] + 2), min(h, bbox[3] + 2)))


def _spaced_width(f, text, spacing):
    if not text:
        return 0
    if spacing == 0:
        return int(f.getlength(text)) + 1
    return int(sum(f.getlength(c) for c in text) + spacing * (len(text) - 1)) + 1


def _draw_spaced(d, xy, text, f, spacing):
    if spacing == 0:
        d.text(xy, text, font=f, fill=255)
        return
    x, y = xy
    for c in text:
        d.text((x, y), c, font=f, fill=255)
        x += f.getlength(c) + spacing


def lettering(text, face, size, fill=CREAM, shadow=(0, 0, 0), outline=None,
              glow=None, glow_radius=4, spacing=0, bevel=False, fill_image=None,
              align="center", shadow_offset=(1, 2), shadow_alpha=0.75):
    """A text layer with drop shadow, optional outline, glow and bevel; returns RGBA."""
    core = text_mask(text, face, size, spacing, align)
    pad = glow_radius * 2 + 6 if glow else 6
    w, h = core.size[0] + 2 * pad, core.size[1] + 2 * pad
    m = Image.new("L", (w, h), 0)
    m.paste(core, (pad, pad))
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if glow:
        over(layer, glow_layer(m.filter(ImageFilter.MaxFilter(3)), glow, glow_radius, 1.6))
    body = m
    if outline:
        ring = m.filter(ImageFilter.MaxFilter(outline[1] * 2 + 1))
        body = ring
    if shadow is not None:
        over(layer, colour_layer(scale_mask(shift(blur(body, 1.0), *shadow_offset), shadow_alpha), shadow))
    if outline:
        over(layer, colour_layer(ring, outline[0]))
    if fill_image is not None:
        tex = fill_image.resize((w, h)).convert("RGBA")
        tex.putalpha(m)
        over(layer, tex)
    else:
        over(layer, colour_layer(m, fill))
    if bevel:
        hi = ImageChops.subtract(m, shift(m, 1, 1))
        lo = ImageChops.subtract(m, shift(m, -1, -1))
        over(layer, colour_layer(scale_mask(hi, 0.45), (255, 255, 255)))
        over(layer, colour_layer(scale_mask(lo, 0.45), (0, 0, 0)))
    bbox = layer.getbbox() or (0, 0, 1, 1)
    return layer.crop(bbox)


def place_centered(base, layer, cx, cy):
    x = int(round(cx - layer.size[0] / 2))
    y = int(round(cy - layer.size[1] / 2))
    over(base, layer, (x, y))
    return (x, y)


def button(w, h, label, seed, lit=False, face="sans-bold", size=18, radius=9,
           label_layer=None):
    """A stone push button. The lit look is warmer, brighter and ringed with amber."""
    if lit:
        img = plate(w, h, seed, radius, (150, 104, 60), (236, 184, 110))
    else:
        img = plate(w, h, seed, radius, (70, 56, 48), (138, 114, 92))
    if lit:
        shape = rounded_mask(w, h, radius)
        ring = ImageChops.subtract(shape, shift_inset(shape, 3))
        over(img, colour_layer(blur(ring, 1.2), (255, 214, 120)))
    if label_layer is None and label:
        if lit:
            label_layer = lettering(label, face, size, fill=(255, 255, 240), shadow=(90, 30, 0),
                                    glow=(255, 200, 90), glow_radius=3)
        else:
            label_layer = lettering(label, face, size, fill=(238, 222, 196), shadow=(0, 0, 0))
    if label_layer is not None:
        place_centered(img, label_layer, w / 2, h / 2)
    return img


def cracks(w, h, seed, count=6, length=60, colour=(18, 10, 8), width=1):
    """Thin dark branching fissures on a transparent layer."""
    rng = np.random.default_rng(seed)
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        ang = rng.uniform(0, 2 * np.pi)
        _crack(d, rng, x, y, ang, length, colour, width, 2)
    return layer


def _crack(d, rng, x, y, ang, length, colour, width, depth):
    pts = [(x, y)]
    steps = max(2, int(length / 6))
    for _ in range(steps):
        ang += rng.normal(0, 0.45)
        x += np.cos(ang) * 6
        y += np.sin(ang) * 6
        pts.append((x, y))
        if depth > 0 and rng.random() < 0.18:
            _crack(d, rng, x, y, ang + rng.choice([-1, 1]) * rng.uniform(0.5, 1.2),
                   length * 0.45, colour, max(1, width - 1), depth - 1)
    d.line(pts, fill=tuple(colour) + (220,), width=width)


def vignette(w, h, strength=0.45):
    ys = np.linspace(-1, 1, h, dtype=np.float32)[:, None]
    xs = np.linspace(-1, 1, w, dtype=np.float32)[None, :]
    r = np.sqrt(xs * xs * 0.8 + ys * ys)
    return np.clip(1 - strength * np.clip(r - 0.4, 0, None) ** 1.5, 0, 1)


def rgb(img):
    """RGB numpy float array of an image (alpha dropped)."""
    return np.asarray(img.convert("RGB"), np.float32)
