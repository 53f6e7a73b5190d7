"""Glyph sheets of the four fonts, drawn from a real type face into the boxes of the
game's glyph tables (read from src/gfx/font_tables.cpp, so there is one place for them).

Each glyph gets a one-pixel halo inside its box: dark around the white font, light
around the dark font, so either reads on any panel, and on the darkened pause screen.
"""
import re

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import theme

_TABLE_NAMES = {
    "menu": "kHighScoreFontGlyphs",
    "digits": "kBigDigitGlyphs",
    "general": "kGeneralFontGlyphs",
}
_ENTRY = re.compile(r"\{\s*(?:'(.)'|(\d+))\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\}")


def read_tables(path):
    """{table: [(char, x0, y0, x1, y1), ...]} in file order."""
    text = open(path, encoding="utf-8").read()
    tables = {}
    for key, name in _TABLE_NAMES.items():
        start = text.index(name + "[")
        end = text.index("};", start)
        rows = []
        for m in _ENTRY.finditer(text, start, end):
            code = ord(m.group(1)) if m.group(1) else int(m.group(2))
            rows.append((chr(code),) + tuple(int(m.group(i)) for i in range(3, 7)))
        tables[key] = rows
    return tables


def line_height(rows):
    """The height the game draws: fixed by the first glyph of the table."""
    return rows[0][4] - rows[0][2]


def sheet_size(rows):
    return max(r[3] for r in rows) + 1, max(r[4] for r in rows) + 1


def _render_core(ch, face, size, core_w, rows, baseline, scale=4):
    """Coverage (rows x core_w, 0..1) of one character, squeezed or stretched to core_w."""
    f = theme.font(face, size * scale)
    big = Image.new("L", (size * scale * 3, rows * scale), 0)
    d = ImageDraw.Draw(big)
    d.text((size * scale, baseline * scale), ch, font=f, fill=255, anchor="ls")
    arr = np.asarray(big)
    cols = np.nonzero(arr.max(axis=0) > 24)[0]
    if len(cols) == 0:
        raise ValueError("no ink for %r" % ch)
    crop = big.crop((int(cols[0]), 0, int(cols[-1]) + 1, rows * scale))
    natural = crop.size[0] / scale
    # Narrow marks (i, l, punctuation) keep their shape and sit centred; the rest fill the box.
    width = core_w if natural * 1.35 >= core_w else max(1, int(round(natural * 1.15)))
    glyph = np.asarray(crop.resize((width, rows), Image.BOX), np.float32) / 255.0
    core = np.zeros((rows, core_w), np.float32)
    left = (core_w - width) // 2
    core[:, left:left + width] = glyph
    return core


def _glyph_layers(rows, face, size, baseline, halo, ink_rows, sharpen=0.0):
    """Sheet-sized core coverage and alpha arrays."""
    w, h = sheet_size(rows)
    core = np.zeros((h, w), np.float32)
    alpha = np.zeros((h, w), np.float32)
    for ch, x0, y0, x1, y1 in rows:
        bw = x1 - x0 + 1
        c = _render_core(ch, face, size, bw - 2 * halo, ink_rows - 2 * halo, baseline - halo)
        if sharpen:
            c = np.clip((c - 0.5) * (1 + sharpen) + 0.5, 0, 1) * (c > 0.02)
        box = np.zeros((ink_rows, bw), np.float32)
        box[halo:halo + c.shape[0], halo:halo + c.shape[1]] = c
        grown = np.asarray(Image.fromarray((box * 255).astype(np.uint8), "L")
                           .filter(ImageFilter.MaxFilter(2 * halo + 1)), np.float32) / 255.0
        a = np.maximum(box, grown * 0.9)
        core[y0:y0 + ink_rows, x0:x0 + bw] = np.maximum(core[y0:y0 + ink_rows, x0:x0 + bw], box)
        alpha[y0:y0 + ink_rows, x0:x0 + bw] = np.maximum(alpha[y0:y0 + ink_rows, x0:x0 + bw], a)
    return core, alpha


def _colour(core, inner, outer):
    t = np.clip(core * 1.25, 0, 1)[..., None]
    return np.asarray(outer, np.float32) + (np.asarray(inner, np.float32) - np.asarray(outer, np.float32)) * t


def _grey(alpha):
    return Image.fromarray(np.clip(alpha * 255 + 0.5, 0, 255).astype(np.uint8), "L")


def make(out, tables):
    general = tables["general"]
    lh = line_height(general)  # 19
    core, alpha = _glyph_layers(general, "condensed-bold", 15, baseline=13, halo=1, ink_rows=lh)
    out.save_grey_gif("genfonta.gif", _grey(alpha))
    out.save_jpeg("genfont.jpg", theme.to_image(_colour(core, (40, 22, 10), (250, 236, 206))),
                  quality=95, subsampling=0, alpha_of="genfonta.gif")
    out.save_jpeg("genfontw.jpg", theme.to_image(_colour(core, (255, 255, 255), (24, 14, 8))),
                  quality=95, subsampling=0, alpha_of="genfonta.gif")

    menu = tables["menu"]
    lh = line_height(menu)  # 16
    core, alpha = _glyph_layers(menu, "condensed-bold", 13, baseline=11, halo=1, ink_rows=lh)
    out.save_grey_gif("hsfonta.gif", _grey(alpha))
    out.save_jpeg("hsfont.jpg", theme.to_image(_colour(core, theme.SAND_LIGHT, (30, 18, 10))),
                  quality=95, subsampling=0, alpha_of="hsfonta.gif")

    digits = tables["digits"]
    lh = line_height(digits)  # 30
    core, alpha = _glyph_layers(digits, "sans-bold", 30, baseline=25, halo=2, ink_rows=lh)
    h, w = core.shape
    ys = np.linspace(0, 1, h, dtype=np.float32)[:, None, None]
    gold = np.asarray((255, 246, 170), np.float32) * (1 - ys) + np.asarray((242, 124, 24), np.float32) * ys
    rim = np.broadcast_to(np.asarray((96, 24, 8), np.float32), gold.shape)
    t = np.clip(core * 1.25, 0, 1)[..., None]
    colour = rim + (gold - rim) * t
    out.save_gif("bfont.gif", theme.to_image(colour), colours=128, alpha_of="bfonta.gif")
    out.save_grey_gif("bfonta.gif", _grey(alpha))
