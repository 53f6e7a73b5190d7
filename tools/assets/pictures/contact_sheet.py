"""A montage of every picture with its name, for reviewing the whole set at once."""
from PIL import Image, ImageDraw

import theme

_MAX_W = 1280
_GAP = 10


def _checker(w, h, cell=8):
    img = Image.new("RGBA", (w, h), (96, 96, 104, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range((y // cell) % 2 * cell, w, 2 * cell):
            d.rectangle((x, y, x + cell - 1, y + cell - 1), fill=(128, 128, 138, 255))
    return img


def _tiles(out):
    """(label, RGBA) for every picture: pairs merged, alpha pictures shown on their own."""
    shown = []
    for name in out.order:
        e = out.entries[name]
        label = name
        if e["alpha_of"]:
            label = "%s + %s" % (name, e["alpha_of"])
            img = out.composed(name, e["alpha_of"])
        else:
            img = out.composed(name)
        shown.append((label, img))
    return shown


def write(out, path):
    label_font = theme.font("sans", 11)
    items = _tiles(out)
    rows, row, x, row_h = [], [], _GAP, 0
    for label, img in items:
        scale = 2 if img.size[0] <= 48 and img.size[1] <= 48 else 1
        w = max(img.size[0] * scale, int(label_font.getlength(label)) + 4)
        h = img.size[1] * scale + 16
        if x + w + _GAP > _MAX_W and row:
            rows.append((row, row_h))
            row, x, row_h = [], _GAP, 0
        row.append((label, img, scale, x))
        x += w + _GAP
        row_h = max(row_h, h)
    if row:
        rows.append((row, row_h))
    total_h = sum(h + _GAP for _, h in rows) + _GAP
    sheet = Image.new("RGBA", (_MAX_W, total_h), (40, 40, 46, 255))
    d = ImageDraw.Draw(sheet)
    y = _GAP
    for row, row_h in rows:
        for label, img, scale, x in row:
            d.text((x, y), label, font=label_font, fill=(230, 230, 230, 255))
            shown = img.resize((img.size[0] * scale, img.size[1] * scale), Image.NEAREST)
            back = _checker(*shown.size)
            back.alpha_composite(shown)
            sheet.paste(back, (x, y + 15))
        y += row_h + _GAP
    sheet.convert("RGB").save(path, optimize=True)
