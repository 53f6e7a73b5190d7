"""The game screen's pictures: the left panel (main.jpg) and its lit button copy, the
right panel, the strip behind the seismograph, the general box, the difficulty card,
the "time left" sign and its highlight.

Coordinates are screen coordinates; the read-outs are drawn by the game into the slots.
"""
import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import sprites
import theme
from theme import over

MAIN_SIZE = (278, 480)  # only x 0-277 is ever visible
PANEL_SIZE = (146, 480)  # the widest visible part (9-column boards)
NEEDLE_STRIP_SIZE = (375, 23)

SCORE_SLOT = (12, 192, 136, 36)
NEXT_SLOT = (160, 223, 84, 84)
LEVEL_SLOT = (36, 246, 112, 34)
LINES_SLOT = (36, 297, 112, 34)
CAPTIONS = {"SCORE": (80, 184), "NEXT": (202, 214), "LEVEL": (92, 238), "LINES": (92, 289)}
TIME_SIGN = (63, 280, 60, 17)
MODE_PLAQUE = (28, 350, 226, 29)

# In-game buttons: face rectangle (x, y, w, h) inside each hit rectangle, label.
BUTTONS = {
    "pause": ((23, 384, 44, 42), None),
    "options": ((84, 384, 110, 42), "Options"),
    "sound": ((211, 384, 46, 42), None),
    "instructions": ((8, 430, 146, 43), "Instructions"),
    "quit": ((160, 431, 109, 41), "Quit"),
}
SHEET_BLOCK = (0, 383, 270, 91)

CARD_SIZE = (203, 175)
CARD_BUTTONS = [((57, 50, 152, 83), "Easy", (80, 170, 80)),
                ((57, 91, 152, 124), "Normal", (220, 160, 50)),
                ((57, 132, 152, 165), "Hard", (210, 70, 50))]


def _rock_wall(w, h, seed):
    rock = theme.strata(w, h, seed, band=16, wobble=9,
                        colours=[(86, 60, 46), (110, 78, 56), (132, 96, 66), (96, 68, 52),
                                 (72, 52, 44), (122, 88, 62), (100, 72, 54), (140, 104, 72)])
    rock *= 0.82
    return rock


def _caption(img, text, cx, cy, colour=(255, 196, 100)):
    layer = theme.lettering(text, "condensed-bold", 13, fill=colour, shadow=(0, 0, 0), spacing=2,
                            shadow_offset=(1, 1))
    theme.place_centered(img, layer, cx, cy)


def _slot(img, rect, light=True):
    x, y, w, h = rect
    fill = (214, 196, 160) if light else (26, 20, 18)
    s = theme.inset_slot(w, h, fill=fill, radius=7)
    over(img, s, (x, y))


def _icon_pause(w, h, lit):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = (255, 255, 240, 255) if lit else (238, 222, 196, 255)
    cx, cy = w // 2, h // 2
    for dx in (-6, 3):
        d.rounded_rectangle((cx + dx, cy - 9, cx + dx + 4, cy + 9), 1, fill=c)
    return img


def _icon_speaker(w, h, lit):
    s = 4
    img = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = (255, 255, 240, 255) if lit else (238, 222, 196, 255)
    cx, cy = w * s // 2 - 4 * s, h * s // 2
    d.polygon([(cx - 8 * s, cy - 4 * s), (cx - 3 * s, cy - 4 * s), (cx + 3 * s, cy - 10 * s),
               (cx + 3 * s, cy + 10 * s), (cx - 3 * s, cy + 4 * s), (cx - 8 * s, cy + 4 * s)], fill=c)
    for r in (6, 11):
        d.arc((cx + 3 * s - r * s, cy - r * s, cx + 3 * s + r * s, cy + r * s), -45, 45, fill=c, width=2 * s)
    return img.resize((w, h), Image.LANCZOS)


def _shadowed(label_img):
    out = Image.new("RGBA", (label_img.size[0] + 4, label_img.size[1] + 4), (0, 0, 0, 0))
    over(out, theme.colour_layer(theme.scale_mask(theme.blur(label_img.getchannel("A"), 1), 0.8), (0, 0, 0)), (2, 3))
    over(out, label_img, (1, 1))
    return out


def _game_button(name, lit):
    (x, y, w, h), label = BUTTONS[name]
    icon = None
    if name == "pause":
        icon = _shadowed(_icon_pause(w - 8, h - 8, lit))
    elif name == "sound":
        icon = _shadowed(_icon_speaker(w - 8, h - 8, lit))
    b = theme.button(w, h, label, 700 + x + y, lit=lit, face="sans-bold", size=16, radius=8,
                     label_layer=icon)
    return b, (x, y)


def _logo_small():
    """The game's name, stacked to fit the narrow panel."""
    img = Image.new("RGBA", (260, 160), (0, 0, 0, 0))
    small = theme.lettering("SUPER", "serif-bold", 20, fill=(255, 214, 120), shadow=(40, 10, 0),
                            outline=((70, 28, 6), 2), glow=(255, 120, 40), glow_radius=3, spacing=6)
    theme.place_centered(img, small, 130, 16)
    for i, word in enumerate(("SHAKE", "STACK")):
        tex = theme.to_image(theme.stone(120, 120, 90 + i, (150, 110, 70), (250, 214, 150), 0.2))
        layer = theme.lettering(word, "serif-bold", 44, fill_image=tex, shadow=(20, 8, 4),
                                outline=((54, 24, 10), 2), glow=(255, 150, 50), glow_radius=4,
                                bevel=True, shadow_offset=(2, 3))
        theme.place_centered(img, layer, 130, 58 + i * 50)
    return img.crop(img.getbbox())


def main_panel(lit=False, lines_caption=True):
    w, h = MAIN_SIZE
    wall = _rock_wall(w, h, 41)
    # A darker recess in the middle where the read-outs sit, lit from above.
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    light = 0.75 + 0.35 * np.clip(1 - np.abs(xs - 139) / 170, 0, 1) * np.clip(1 - np.abs(ys - 150) / 400, 0, 1)
    wall *= light[..., None]
    img = theme.to_image(wall).convert("RGBA")
    over(img, theme.cracks(w, h, 43, count=5, length=70, colour=(30, 16, 10)))
    # Right edge: a stone frame along the board.
    frame = theme.plate(16, h + 20, 44, radius=4, face_dark=(60, 46, 38), face_light=(130, 106, 84))
    over(img, frame, (w - 12, -10))
    d = ImageDraw.Draw(img)
    d.line([(w - 1, 0), (w - 1, h)], fill=(14, 8, 6, 255))

    logo = _logo_small()
    theme.place_centered(img, logo, 139, 88)

    _slot(img, SCORE_SLOT)
    _slot(img, NEXT_SLOT, light=False)
    _slot(img, LEVEL_SLOT)
    _slot(img, LINES_SLOT)
    for text, (cx, cy) in CAPTIONS.items():
        if text == "LINES" and not lines_caption:
            continue
        _caption(img, text, cx, cy)

    px, py, pw, ph = MODE_PLAQUE
    plaque = theme.plate(pw, ph, 46, radius=8, face_dark=(40, 30, 28), face_light=(80, 64, 56))
    over(img, plaque, (px, py))

    for name in BUTTONS:
        b, pos = _game_button(name, lit)
        if lit:
            halo = theme.glow_layer(b.getchannel("A").filter(ImageFilter.MaxFilter(3)), (255, 190, 90), 2, 0.8)
            over(img, halo, pos)
        over(img, b, pos)
    return img.convert("RGB")


def time_sign(main_without_caption):
    x, y, w, h = TIME_SIGN
    sign = main_without_caption.crop((x, y, x + w, y + h)).convert("RGBA")
    layer = theme.lettering("TIME LEFT", "condensed-bold", 11, fill=(255, 214, 120), shadow=(0, 0, 0),
                            shadow_offset=(1, 1))
    theme.place_centered(sign, layer, w / 2, 289 - y)
    return sign.convert("RGB")


def side_panel():
    w, h = PANEL_SIZE
    wall = _rock_wall(w, h, 51)
    xs = np.arange(w, dtype=np.float32)[None, :]
    wall *= (0.7 + 0.3 * np.clip(xs / 60, 0, 1))[..., None]
    img = theme.to_image(wall).convert("RGBA")
    over(img, theme.cracks(w, h, 52, count=4, length=60, colour=(30, 16, 10)))
    # Fossil tiles set into the wall, all within the narrowest visible width (74 px).
    rng = np.random.default_rng(53)
    for i, y in enumerate(range(40, 460, 62)):
        colour = sprites.TILE_COLOURS[int(rng.integers(0, 10))]
        t = sprites.tile(tuple(int(c * 0.55) for c in colour), 20).convert("RGBA")
        t = t.rotate(float(rng.uniform(-25, 25)), resample=Image.BICUBIC, expand=True)
        x = int(rng.uniform(22, 46))
        over(img, theme.colour_layer(theme.scale_mask(theme.blur(t.getchannel("A"), 2), 0.6), (0, 0, 0)), (x + 2, y + 3))
        over(img, t, (x, y))
    frame = theme.plate(16, h + 20, 54, radius=4, face_dark=(60, 46, 38), face_light=(130, 106, 84))
    over(img, frame, (-4, -10))
    d = ImageDraw.Draw(img)
    d.line([(0, 0), (0, h)], fill=(14, 8, 6, 255))
    return img.convert("RGB")


def needle_strip():
    """Only its first column is ever seen, so every column is the same."""
    w, h = NEEDLE_STRIP_SIZE
    col = theme.vertical_gradient(1, h, [(0.0, (46, 38, 40)), (0.5, (26, 22, 26)), (1.0, (40, 32, 32))])
    col[11] = col[11] * 0.6 + np.asarray((120, 80, 40), np.float32) * 0.4
    col[0] = (90, 70, 56)
    col[h - 1] = (12, 8, 8)
    return theme.to_image(np.repeat(col, w, axis=1))


def general_box():
    w, h = CARD_SIZE
    img = theme.plate(w, h, 61, radius=10, face_dark=(120, 96, 74), face_light=(170, 142, 110), rim=3)
    band = theme.strata(w - 12, 22, 62, band=5, wobble=2,
                        colours=[(60, 40, 34), (72, 48, 38), (54, 36, 32), (80, 54, 42)])
    band_img = theme.to_image(band).convert("RGBA")
    band_img.putalpha(theme.rounded_mask(w - 12, 22, 6))
    over(img, band_img, (6, 14))
    back = Image.new("RGBA", (w, h), theme.STONE_DARK + (255,))
    over(back, img)
    return back.convert("RGB")


def difficulty_card():
    w, h = CARD_SIZE
    img = theme.plate(w, h, 71, radius=10, face_dark=(70, 56, 50), face_light=(140, 116, 94), rim=3)
    back = Image.new("RGBA", (w, h), theme.STONE_DARK + (255,))
    over(back, img)
    heading = theme.lettering("Difficulty", "serif-bold", 22, fill=(255, 210, 120), shadow=(20, 6, 0),
                              outline=((60, 24, 6), 2), glow=(255, 120, 40), glow_radius=3)
    theme.place_centered(back, heading, w / 2, 25)
    for i, ((x0, y0, x1, y1), label, tint) in enumerate(CARD_BUTTONS):
        bw, bh = x1 - x0 + 1, y1 - y0 + 1
        face_dark = tuple(int(c * 0.45) for c in tint)
        face_light = tuple(int(min(255, c * 0.85 + 30)) for c in tint)
        b = theme.plate(bw, bh, 72 + i, radius=8, face_dark=face_dark, face_light=face_light)
        text = theme.lettering(label, "serif-bold", 17, fill=theme.CREAM, shadow=(0, 0, 0),
                               outline=((30, 14, 6), 1))
        theme.place_centered(b, text, bw / 2, bh / 2)
        over(back, b, (x0, y0))
        # One to three stacked blocks beside each button show the stack you start with.
        for k in range(i + 1):
            t = sprites.tile(sprites.TILE_COLOURS[(i * 3 + k) % 10], 11).convert("RGBA")
            over(back, t, (22 + (k % 2) * 12, y1 - 11 - (k // 2) * 12 - (0 if k < 2 else 0)))
            over(back, t, (170 - (k % 2) * 12, y1 - 11 - (k // 2) * 12))
    return back.convert("RGB")


def make(out):
    main = main_panel()
    out.save_jpeg("main.jpg", main, quality=90)
    lit = main_panel(lit=True)
    x, y, w, h = SHEET_BLOCK
    out.save_jpeg("ingame_buttons.jpg", lit.crop((x, y, x + w, y + h)), quality=92, subsampling=0)
    out.save_jpeg("timeleft.jpg", time_sign(main_panel(lines_caption=False)), quality=94, subsampling=0)
    out.save_jpeg("panel.jpg", side_panel(), quality=88)
    out.save_gif("needlearea.gif", needle_strip(), interlace=True)
    out.save_gif("genbox.gif", general_box())
    out.save_jpeg("difficulty.jpg", difficulty_card(), quality=92)
    return main
