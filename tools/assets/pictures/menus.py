"""The options panel, the high-score panel and the menu button sheet (buttons.jpg).

Picture coordinates below are the menu script's coordinates. Every hover region of the
sheet is cut from a copy of the panel drawn with that button lit, so it matches the
rectangle it covers exactly.
"""
import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

import theme
from theme import over

POPUP_SIZE = (270, 430)
SCORES_SIZE = (310, 430)

# Options panel
MUSIC_TRACK_Y = 96
SFX_TRACK_Y = 125
TRACK_X = (116, 238)
TOGGLES = [  # hit rectangle (edges included), label
    ((62, 144, 91, 173), "Full Screen"),
    ((62, 176, 91, 225), "Full Colour"),
    ((62, 215, 91, 265), "Game Cursors"),
    ((62, 256, 91, 305), "Enable Hints"),
]
HIGH_SCORES_FACE = (72, 305, 143, 36)
RETURN_FACE = (30, 369, 73, 38)

# High-score panel
NEXT_FACE = (60, 308, 91, 28)
RESET_FACE = (158, 308, 102, 28)
DONE_FACE = (192, 369, 74, 38)
TABLE_AREA = (36, 60, 274, 298)
ENTRY_PLATE = (54, 296, 213, 53)

# buttons.jpg: sheet region -> (source picture, x, y)
SHEET_SIZE = (364, 149)


def _panel(w, h, seed, title):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = theme.plate(w - 8, h - 8, seed, radius=18, face_dark=(52, 42, 40), face_light=(112, 94, 80), rim=3)
    # A faint band of strata across the top behind the heading.
    band = theme.strata(w - 8, 56, seed + 1, band=6, wobble=3)
    band_img = theme.to_image(band * 0.55 + np.asarray((40, 24, 16), np.float32) * 0.2).convert("RGBA")
    band_mask = Image.new("L", (w - 8, h - 8), 0)
    band_mask.paste(theme.rounded_mask(w - 20, 50, 12), (6, 6))
    band_full = Image.new("RGBA", (w - 8, h - 8), (0, 0, 0, 0))
    band_full.paste(band_img, (0, 0))
    band_full.putalpha(ImageChops.multiply(band_mask, theme.scale_mask(band_mask, 0.85)))
    over(body, band_full)
    shadow = theme.blur(body.getchannel("A"), 3)
    over(img, theme.colour_layer(theme.scale_mask(shadow, 0.6), (0, 0, 0)), (6, 7))
    over(img, body, (2, 2))
    heading = theme.lettering(title, "serif-bold", 28, fill=(255, 210, 120), shadow=(30, 10, 0),
                              outline=((60, 24, 6), 2), glow=(255, 120, 40), glow_radius=4)
    theme.place_centered(img, heading, w / 2, 33)
    return img


def _label(img, text, x, cy, align="left", size=15, colour=theme.CREAM, face="sans-bold"):
    layer = theme.lettering(text, face, size, fill=colour, shadow=(0, 0, 0), align="left")
    if align == "right":
        x = x - layer.size[0]
    over(img, layer, (int(x), int(round(cy - layer.size[1] / 2))))


def _push(img, face, label, seed, lit, size=16):
    x, y, w, h = face
    b = theme.button(w, h, label, seed, lit=lit, size=size, radius=9)
    over(img, b, (x, y))


def _groove(img, x0, x1, cy):
    slot = theme.inset_slot(x1 - x0 + 1, 8, fill=(24, 16, 14), radius=4)
    over(img, slot, (x0, cy - 4))
    # Tick marks under the groove, on their own layer so the panel stays opaque.
    ticks = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(ticks)
    for i in range(11):
        x = 122 + i * 11
        d.line([(x, cy + 7), (x, cy + 9 + (2 if i % 5 == 0 else 0))], fill=(230, 200, 150, 160))
    over(img, ticks)


def _check_box(img, rect):
    x0, y0, x1, y1 = rect
    cx, cy = (x0 + x1 + 1) / 2, (y0 + y1 + 1) / 2
    box = theme.inset_slot(26, 26, fill=(30, 22, 20), radius=5)
    theme.place_centered(img, box, cx, cy)


def popup(lit=None):
    """The options panel; lit names the button drawn hovered ("scores" or "return")."""
    w, h = POPUP_SIZE
    img = _panel(w, h, 510, "Options")
    _label(img, "Music", 104, MUSIC_TRACK_Y - 1, align="right")
    _label(img, "Sound Effects", 104, SFX_TRACK_Y - 1, align="right", size=13, face="condensed-bold")
    _groove(img, TRACK_X[0], TRACK_X[1], MUSIC_TRACK_Y)
    _groove(img, TRACK_X[0], TRACK_X[1], SFX_TRACK_Y)
    for rect, text in TOGGLES:
        _check_box(img, rect)
        cy = (rect[1] + rect[3] + 1) / 2
        _label(img, text, 100, cy)
    _push(img, HIGH_SCORES_FACE, "High Scores", 511, lit == "scores")
    _push(img, RETURN_FACE, "Return", 512, lit == "return")
    return img


def _table_area(img):
    x0, y0, x1, y1 = TABLE_AREA
    w, h = x1 - x0, y1 - y0
    face = theme.stone(w, h, 620, (206, 182, 142), (238, 222, 190), 0.12)
    # Faint ruled lines between the ten rows, and a warmer band behind the mode name.
    for r in range(11):
        line_y = 95 + 21 * r - 11 - y0
        if 0 <= line_y < h:
            face[line_y] *= 0.9
    face[:max(0, 86 - y0)] *= np.asarray((1.0, 0.94, 0.86), np.float32)
    slot = theme.to_image(face).convert("RGBA")
    slot.putalpha(theme.rounded_mask(w, h, 10))
    edge = ImageChops.subtract(theme.rounded_mask(w, h, 10), theme.shift_inset(theme.rounded_mask(w, h, 10), 3))
    over(img, slot, (x0, y0))
    over(img, theme.colour_layer(theme.scale_mask(edge, 0.8), (60, 36, 20)), (x0, y0))


def highscores(lit=None):
    """The high-score panel; lit names the hovered button ("next", "reset" or "done")."""
    w, h = SCORES_SIZE
    img = _panel(w, h, 530, "High Scores")
    _table_area(img)
    _push(img, NEXT_FACE, "Next", 531, lit == "next", size=15)
    _push(img, RESET_FACE, "Reset", 532, lit == "reset", size=15)
    _push(img, DONE_FACE, "Done", 533, lit == "done")
    return img


def entry_plate(scores_img):
    """Shown instead of Next and Reset while a name is typed."""
    x, y, w, h = ENTRY_PLATE
    base = scores_img.crop((x, y, x + w, y + h)).convert("RGBA")
    card = theme.plate(w - 8, h - 8, 540, radius=8, face_dark=(60, 44, 34), face_light=(124, 96, 70))
    over(base, card, (4, 4))
    t1 = theme.lettering("New high score!", "sans-bold", 15, fill=(255, 214, 120), shadow=(0, 0, 0))
    t2 = theme.lettering("Type your name, then press Enter", "sans", 11, fill=theme.CREAM, shadow=(0, 0, 0))
    theme.place_centered(base, t1, w / 2, 19)
    theme.place_centered(base, t2, w / 2, 36)
    return base


def _with_alpha_shape(panel):
    """Colour on black where the panel is transparent; the alpha is the panel's own."""
    back = Image.new("RGBA", panel.size, (0, 0, 0, 255))
    over(back, panel)
    return back.convert("RGB"), panel.getchannel("A")


def button_sheet(title_lit, popup_lit_scores, popup_lit_return, scores_lit, entry):
    sheet = theme.to_image(theme.stone(SHEET_SIZE[0], SHEET_SIZE[1], 560, (30, 24, 22), (60, 50, 44))).convert("RGB")

    def cut(src, sx, sy, w, h, dx, dy):
        sheet.paste(src.crop((sx, sy, sx + w, sy + h)), (dx, dy))

    cut(title_lit, 146, 415, 178, 51, 1, 1)
    cut(title_lit, 344, 414, 178, 51, 180, 1)
    cut(popup_lit_return, 28, 367, 77, 42, 206, 52)
    cut(popup_lit_scores, 70, 304, 147, 38, 213, 95)
    cut(scores_lit["done"], 190, 367, 78, 42, 286, 52)
    cut(scores_lit["next"], 58, 306, 95, 31, 0, 55)
    cut(scores_lit["reset"], 156, 306, 106, 31, 98, 55)
    sheet.paste(entry.convert("RGB"), (0, 96))
    return sheet


def make(out, title_lit):
    plain = popup()
    colour, alpha = _with_alpha_shape(plain)
    out.save_jpeg("popup.jpg", colour, quality=90, alpha_of="popupa.gif")
    out.save_grey_gif("popupa.gif", alpha)
    scores = highscores()
    colour, alpha = _with_alpha_shape(scores)
    out.save_jpeg("highscores.jpg", colour, quality=90, alpha_of="highscoresa.gif")
    out.save_grey_gif("highscoresa.gif", alpha)

    lit_scores = {k: _with_alpha_shape(highscores(k))[0] for k in ("next", "reset", "done")}
    sheet = button_sheet(title_lit,
                         _with_alpha_shape(popup("scores"))[0],
                         _with_alpha_shape(popup("return"))[0],
                         lit_scores, entry_plate(_with_alpha_shape(scores)[0]))
    out.save_jpeg("buttons.jpg", sheet, quality=92, subsampling=0)
