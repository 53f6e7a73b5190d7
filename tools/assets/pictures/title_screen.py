"""The title screen: a layered cliff at dusk, the logo, four mode tablets, the Options and
Exit buttons, the glow masks of the tablets and the publisher badge.

Coordinates are the main menu's screen coordinates; the tablets fill the insides of their
hit rectangles so the glow masks and the clicks land on them.
"""
import math

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import globe
import sprites
import theme
from theme import over

W, H = 640, 480

# name: (hit rectangle x0, y0, x1, y1 with edges excluded), glow mask position, mask size
MODE_TABLETS = {
    "arcade": ((36, 294, 197, 372), (34, 292), (166, 84), "Arcade"),
    "bombs": ((210, 280, 336, 375), (211, 277), (128, 101), "Bombs Away"),
    "sixty": ((362, 280, 481, 382), (359, 278), (126, 108), "60 Seconds"),
    "world": ((496, 276, 620, 375), (494, 272), (130, 106), "World Trip"),
}
GLOW_FILES = {"arcade": "arcadea.gif", "bombs": "bombsa.gif", "sixty": "60seca.gif", "world": "wta.gif"}

# Push buttons: placement of the face, and where the lit copy is cut from.
OPTIONS_FACE = (149, 417, 170, 41)
EXIT_FACE = (346, 417, 171, 41)
OPTIONS_SHEET = ((146, 415), (1, 1, 178, 51))
EXIT_SHEET = ((344, 414), (180, 1, 178, 51))
BADGE_SPOT = (10, 380)


def tablet_rect(name):
    x0, y0, x1, y1 = MODE_TABLETS[name][0]
    return x0 + 1, y0 + 1, x1 - x0 - 1, y1 - y0 - 1


def _sky():
    sky = theme.vertical_gradient(W, H, [(0.0, (16, 12, 34)), (0.22, (52, 28, 66)),
                                         (0.42, (150, 64, 70)), (0.55, (246, 150, 70)),
                                         (0.62, (255, 196, 110)), (1.0, (255, 200, 120))])
    ys, xs = np.mgrid[0:H, 0:W].astype(np.float32)
    sun = np.clip(1 - np.sqrt((xs - 330) ** 2 + ((ys - 262) * 1.6) ** 2) / 260, 0, 1) ** 2
    sky = sky + (np.asarray((255, 220, 150), np.float32) - sky) * (sun[..., None] * 0.6)
    # A few faint stars high up.
    rng = np.random.default_rng(11)
    for _ in range(70):
        x, y = rng.integers(0, W), rng.integers(0, 120)
        b = rng.uniform(0.3, 0.9) * (1 - y / 130)
        sky[y, x] = sky[y, x] + (255 - sky[y, x]) * b
    return sky


def _ridge(seed, base_y, amp, rough, w=W):
    """Height of a mesa skyline: flat tops with steep sides."""
    rng = np.random.default_rng(seed)
    xs = np.arange(w, dtype=np.float32)
    y = np.full(w, float(base_y))
    x = -40.0
    while x < w + 40:
        width = rng.uniform(50, 150)
        top = base_y - rng.uniform(0.35, 1.0) * amp
        slope = rng.uniform(6, 16)
        rise = np.clip(np.minimum(xs - x, x + width - xs) / slope, 0, 1)
        y = np.minimum(y, base_y - (base_y - top) * rise)
        x += width * rng.uniform(1.15, 1.7)
    noise = theme.value_noise(w, 8, seed + 5, octaves=4, base=6)[4] - 0.5
    return y + noise * rough


def _layer(img_rgb, ridge_y, colour_fn):
    ys = np.arange(H, dtype=np.float32)[:, None]
    mask = ys >= ridge_y[None, :]
    fill = colour_fn()
    return np.where(mask[..., None], fill, img_rgb)


def background():
    img = _sky()
    far = _ridge(21, 236, 60, 4)
    img = _layer(img, far, lambda: theme.lerp((120, 58, 74), (150, 80, 80),
                                              theme.strata(W, H, 3, band=7, wobble=2)[..., :1] / 200))
    mid = _ridge(22, 262, 70, 6)
    strat = theme.strata(W, H, 5, band=9, wobble=4,
                         colours=[(96, 48, 50), (120, 62, 56), (84, 42, 48), (134, 74, 60), (104, 54, 52)])
    img = _layer(img, mid, lambda: strat)
    # Foreground plateau: a flat cliff top with warm layered rock below.
    ground_top = 266 + (theme.value_noise(W, 8, 9, octaves=4, base=5)[3] - 0.5) * 6
    rock = theme.strata(W, H, 8, band=14, wobble=8,
                        colours=[(120, 72, 46), (156, 98, 58), (186, 124, 72), (136, 84, 52),
                                 (98, 60, 42), (170, 112, 66), (112, 70, 48), (198, 140, 84)])
    ys = np.arange(H, dtype=np.float32)[:, None]
    depth = np.clip((ys - 266) / 214, 0, 1)
    rock = rock * (1.0 - 0.45 * depth[..., None])
    img = _layer(img, ground_top, lambda: rock)
    # Warm rim light along the cliff edge.
    edge = np.clip(1 - np.abs(ys - ground_top[None, :] - 2) / 3, 0, 1)
    img = img + (np.asarray((255, 210, 140), np.float32) - img) * (edge[..., None] * 0.5)
    img = img * theme.vignette(W, H, 0.35)[..., None]
    base = theme.to_image(img).convert("RGBA")
    over(base, theme.cracks(W, 214, 101, count=9, length=90, colour=(40, 18, 10), width=2), (0, 266))
    return base


def _shaken_word(text, size, seed, face="serif-bold"):
    """Big carved letters, each nudged and tilted a little as if the ground had moved."""
    rng = np.random.default_rng(seed)
    f = theme.font(face, size)
    layers = []
    x = 0
    for ch in text:
        if ch == " ":
            x += size * 0.35
            continue
        tex = theme.to_image(theme.stone(size * 2, size * 2, seed + ord(ch),
                                         (150, 110, 70), (250, 214, 150), 0.2))
        letter = theme.lettering(ch, face, size, fill_image=tex, shadow=(20, 8, 4),
                                 outline=((54, 24, 10), 2), glow=(255, 150, 50), glow_radius=5,
                                 bevel=True, shadow_offset=(2, 3))
        letter = letter.rotate(rng.uniform(-6, 6), resample=Image.BICUBIC, expand=True)
        dy = rng.uniform(-5, 5)
        layers.append((letter, x, dy))
        x += f.getlength(ch) - 2
    wtot = int(x + 40)
    htot = int(size * 1.9)
    word = Image.new("RGBA", (wtot, htot), (0, 0, 0, 0))
    for letter, lx, dy in layers:
        over(word, letter, (int(lx), int(htot / 2 - letter.size[1] / 2 + dy)))
    return word.crop(word.getbbox())


def logo():
    """The game's logo, about 520 x 200."""
    big = _shaken_word("SHAKE STACK", 66, 40)
    small = theme.lettering("SUPER", "serif-bold", 34, fill=(255, 214, 120), shadow=(40, 10, 0),
                            outline=((70, 28, 6), 2), glow=(255, 120, 40), glow_radius=4, spacing=10)
    w = max(big.size[0], small.size[0]) + 20
    h = big.size[1] + small.size[1] + 50
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    theme.place_centered(img, small, w / 2, small.size[1] / 2 + 4)
    top = small.size[1] - 4
    over(img, big, ((w - big.size[0]) // 2, top))
    # A seismograph trace under the words, with a spike in the middle.
    trace = Image.new("L", (w, 40), 0)
    pts = []
    rng = np.random.default_rng(77)
    for x in range(0, w, 2):
        t = (x - w / 2) / (w / 2)
        amp = 2 + 16 * math.exp(-(t * 4) ** 2)
        pts.append((x, 20 + math.sin(x * 0.9) * amp * rng.uniform(0.4, 1.0)))
    ImageDraw.Draw(trace).line(pts, fill=255, width=2)
    line_layer = Image.new("RGBA", (w, 40), (0, 0, 0, 0))
    over(line_layer, theme.glow_layer(trace, (255, 120, 40), 3, 1.4))
    over(line_layer, theme.colour_layer(trace, (255, 226, 160)))
    over(img, line_layer, (0, top + big.size[1] - 8))
    return img.crop(img.getbbox())


def _stopwatch(size):
    n = size * 4
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = n / 2
    r = n * 0.4
    cy = c + n * 0.06
    d.rounded_rectangle((c - n * 0.07, cy - r - n * 0.13, c + n * 0.07, cy - r + n * 0.02), n * 0.02,
                        fill=(170, 170, 180, 255), outline=(40, 40, 50, 255), width=6)
    d.ellipse((c - r, cy - r, c + r, cy + r), fill=(60, 60, 70, 255))
    d.ellipse((c - r * 0.86, cy - r * 0.86, c + r * 0.86, cy + r * 0.86), fill=(250, 242, 222, 255))
    for i in range(12):
        a = i * math.pi / 6
        d.line([(c + math.sin(a) * r * 0.7, cy - math.cos(a) * r * 0.7),
                (c + math.sin(a) * r * 0.8, cy - math.cos(a) * r * 0.8)], fill=(60, 40, 30, 255), width=5)
    # The red sector of time already gone.
    d.pieslice((c - r * 0.62, cy - r * 0.62, c + r * 0.62, cy + r * 0.62), -90, 40, fill=(236, 90, 50, 255))
    d.line([(c, cy), (c + math.sin(math.radians(130)) * r * 0.66, cy - math.cos(math.radians(130)) * r * 0.66)],
           fill=(30, 20, 20, 255), width=7)
    img = img.resize((size, size), Image.LANCZOS)
    return img


def _tile_stack(cell):
    """A few pieces stacked as in play."""
    layout = ["....22..",
              "1..5222.",
              "1155533.",
              "40066337",
              "40066777"]
    colours = sprites.TILE_COLOURS
    w = len(layout[0]) * cell
    h = len(layout) * cell
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for r, row in enumerate(layout):
        for c, ch in enumerate(row):
            if ch != ".":
                img.paste(sprites.tile(colours[int(ch)], cell), (c * cell, r * cell))
    return img


def _icon(name, box):
    w, h = box
    if name == "arcade":
        return _tile_stack(max(8, min(w // 8, h // 5)))
    if name == "bombs":
        return sprites.bomb(min(w, h), seed=5)
    if name == "sixty":
        return _stopwatch(min(w, h))
    return globe.globe_icon(min(w, h))


def tablet(name, lit=False):
    x, y, w, h = tablet_rect(name)
    tint = {"arcade": (70, 110, 170), "bombs": (170, 70, 60),
            "sixty": (190, 140, 50), "world": (50, 140, 140)}[name]
    face_dark = tuple(int(c * 0.45 + 30) for c in tint)
    face_light = tuple(int(min(255, c * 0.6 + 110)) for c in tint)
    img = theme.plate(w, h, 300 + w + h, radius=12, face_dark=face_dark, face_light=face_light, rim=3)
    caption = MODE_TABLETS[name][3]
    for size in range(17, 11, -1):
        label = theme.lettering(caption, "serif-bold", size, fill=theme.CREAM, shadow=(0, 0, 0),
                                outline=((30, 16, 8), 1))
        if label.size[0] <= w - 16:
            break
    icon_h = h - label.size[1] - 12
    icon = _icon(name, (w - 16, icon_h))
    glow = theme.glow_layer(icon.getchannel("A"), (255, 240, 200), 4, 0.5)
    cy = 6 + icon_h / 2
    theme.place_centered(img, glow, w / 2, cy)
    theme.place_centered(img, icon, w / 2, cy)
    theme.place_centered(img, label, w / 2, h - 6 - label.size[1] / 2)
    return img, (x, y)


def glow_mask(name):
    """Soft white silhouette of the tablet, in the mask's own coordinates."""
    (gx, gy), (mw, mh) = MODE_TABLETS[name][1], MODE_TABLETS[name][2]
    x, y, w, h = tablet_rect(name)
    mask = Image.new("L", (mw, mh), 0)
    shape = theme.rounded_mask(w, h, 12)
    mask.paste(shape, (x - gx, y - gy))
    soft = theme.blur(mask.filter(ImageFilter.MaxFilter(3)), 1.5)
    return ImageChops.lighter(soft, theme.scale_mask(mask, 0.9))


def badge():
    """The publisher badge (114 x 90): a small medallion that links to the game's site."""
    w, h = 114, 90
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    disc = theme.plate(76, 76, 55, radius=38, face_dark=(120, 70, 30), face_light=(230, 170, 90), rim=3)
    over(img, theme.glow_layer(disc.getchannel("A"), (255, 190, 90), 5, 0.6), (19, 0))
    over(img, disc, (19, 0))
    stack = _tile_stack(8)
    theme.place_centered(img, stack, w / 2, 34)
    text = theme.lettering("MORE GAMES", "condensed-bold", 13, fill=theme.CREAM, shadow=(0, 0, 0),
                           outline=((40, 20, 8), 2))
    theme.place_centered(img, text, w / 2, 80)
    return img


def compose(lit=False):
    """The title picture; with lit=True the Options and Exit buttons are drawn hovered."""
    img = background()
    lg = logo()
    theme.place_centered(img, lg, W / 2, 130)
    for name in MODE_TABLETS:
        t, pos = tablet(name)
        shadow = theme.colour_layer(theme.scale_mask(theme.blur(t.getchannel("A"), 4), 0.7), (10, 4, 2))
        over(img, shadow, (pos[0] + 3, pos[1] + 5))
        over(img, t, pos)
    for (x, y, w, h), label in ((OPTIONS_FACE, "Options"), (EXIT_FACE, "Exit")):
        b = theme.button(w, h, label, 600 + x, lit=lit, face="serif-bold", size=20, radius=12)
        shadow = theme.colour_layer(theme.scale_mask(theme.blur(b.getchannel("A"), 3), 0.7), (10, 4, 2))
        over(img, shadow, (x + 2, y + 4))
        over(img, b, (x, y))
        if lit:
            halo = theme.glow_layer(b.getchannel("A").filter(ImageFilter.MaxFilter(5)), (255, 190, 90), 3, 0.9)
            under = Image.new("RGBA", img.size, (0, 0, 0, 0))
            over(under, halo, (x, y))
            over(under, b, (x, y))
            over(img, under)
    return img.convert("RGB")


def make(out):
    title = compose(lit=False)
    out.save_jpeg("title.jpg", title, quality=90, progressive=True)
    for name, file in GLOW_FILES.items():
        out.save_grey_gif(file, glow_mask(name), alpha_of=file)
    b = badge()
    out.save_jpeg("registernow.jpg", b.convert("RGB"), quality=92, alpha_of="registernow.gif")
    out.save_grey_gif("registernow.gif", b.getchannel("A"))
    return title, compose(lit=True)
