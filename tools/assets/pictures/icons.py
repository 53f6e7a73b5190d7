"""The program's icon: a stone tile with a small stack of blocks and a seismograph spike.

The window uses resources/gfx/icon.jpg + icona.gif (64 x 64); the desktop gets PNGs in
the usual icon-theme sizes.
"""
import os

import numpy as np
from PIL import Image, ImageDraw

import sprites
import theme
from theme import over

PNG_SIZES = (16, 32, 48, 64, 128, 256)

# A little stack on a 4 x 4 grid: (column, row, tile).
_STACK = [(0, 3, 5), (1, 3, 5), (2, 3, 1), (3, 3, 3), (0, 2, 7), (1, 2, 6), (2, 2, 6), (3, 2, 3),
          (1, 1, 6), (2, 1, 6), (3, 1, 2), (0, 1, 0), (2, 0, 2), (3, 0, 2)]


def app_icon(size):
    s = 4
    n = size * s
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    pad = max(1, round(n * 0.04))
    body = n - 2 * pad
    base = theme.plate(body, body, 900, radius=int(body * 0.2), face_dark=(50, 38, 34),
                       face_light=(120, 92, 70), rim=max(2, n // 40))
    over(img, base, (pad, pad))
    cell = body * 0.17
    x0 = pad + body * 0.16
    y0 = pad + body * 0.1
    for col, row, t in _STACK:
        tile = sprites.tile(sprites.TILE_COLOURS[t], max(8, int(cell))).convert("RGBA")
        over(img, tile, (int(x0 + col * cell), int(y0 + row * cell)))
    if size >= 32:
        # The seismograph spike across the stack.
        trace = Image.new("L", (n, n), 0)
        d = ImageDraw.Draw(trace)
        mid = pad + body * 0.86
        pts = [(pad + body * 0.08, mid), (pad + body * 0.3, mid), (pad + body * 0.4, mid - body * 0.2),
               (pad + body * 0.5, mid + body * 0.1), (pad + body * 0.58, mid - body * 0.06),
               (pad + body * 0.64, mid), (pad + body * 0.92, mid)]
        d.line(pts, fill=255, width=max(2, n // 28), joint="curve")
        over(img, theme.glow_layer(trace, (255, 120, 30), n / 60, 1.4))
        over(img, theme.colour_layer(trace, (255, 220, 140)))
    return img.resize((size, size), Image.LANCZOS)


def make(out, root):
    icon = app_icon(64)
    back = Image.new("RGBA", icon.size, (0, 0, 0, 255))
    over(back, icon)
    out.save_jpeg("icon.jpg", back.convert("RGB"), quality=95, subsampling=0, alpha_of="icona.gif")
    out.save_grey_gif("icona.gif", icon.getchannel("A"))
    for size in PNG_SIZES:
        folder = os.path.join(root, "data/icons/hicolor/%dx%d/apps" % (size, size))
        os.makedirs(folder, exist_ok=True)
        app_icon(size).save(os.path.join(folder, "super-shake-stack.png"), optimize=True)
