"""Banners and cards drawn over the board: the earthquake banner, the level-complete and
game-over logos, and the four instruction cards."""
import numpy as np
from PIL import Image, ImageChops, ImageDraw

import sprites
import theme
from theme import over

EQ_SIZE = (210, 66)  # at most 216 wide: it must fit a 9-column board
LOGO_MAX_W = 162     # the ghost copies fly up to 25 px out and must stay over the board


def quake_banner():
    w, h = EQ_SIZE
    img = Image.new("RGBA", (w, h), (24, 12, 10, 255))
    slab = theme.plate(w, h, 801, radius=6, face_dark=(90, 26, 18), face_light=(170, 70, 36), rim=3)
    over(img, slab)
    over(img, theme.cracks(w, h, 802, count=5, length=40, colour=(40, 8, 4)))
    rng = np.random.default_rng(803)
    letters = []
    x = 0.0
    f = theme.font("serif-bold", 30)
    for ch in "EARTHQUAKE!":
        layer = theme.lettering(ch, "serif-bold", 30, fill=(255, 236, 170), shadow=(40, 0, 0),
                                outline=((90, 20, 0), 2), glow=(255, 150, 40), glow_radius=3)
        layer = layer.rotate(float(rng.uniform(-7, 7)), resample=Image.BICUBIC, expand=True)
        letters.append((layer, x, float(rng.uniform(-3, 3))))
        x += f.getlength(ch)
    word = Image.new("RGBA", (int(x) + 30, 70), (0, 0, 0, 0))
    for layer, lx, dy in letters:
        over(word, layer, (int(lx), int(35 - layer.size[1] / 2 + dy)))
    word = word.crop(word.getbbox())
    if word.size[0] > w - 10:
        word = word.resize((w - 10, int(word.size[1] * (w - 10) / word.size[0])), Image.LANCZOS)
    theme.place_centered(img, word, w / 2, h / 2)
    return img.convert("RGB")


def _logo(lines, fill_top, fill_bottom, outline, glow):
    layers = []
    for i, text in enumerate(lines):
        size = 34 if i == 0 else 30
        tex = theme.vertical_gradient(200, 60, [(0, fill_top), (1, fill_bottom)])
        layer = theme.lettering(text, "serif-bold", size, fill_image=theme.to_image(tex), shadow=(0, 0, 0),
                                outline=(outline, 2), glow=glow, glow_radius=3, bevel=True)
        layers.append(layer)
    w = max(l.size[0] for l in layers)
    h = sum(l.size[1] for l in layers) - 10
    img = Image.new("RGBA", (w + 4, h + 4), (0, 0, 0, 0))
    y = 2
    for layer in layers:
        over(img, layer, ((w + 4 - layer.size[0]) // 2, y))
        y += layer.size[1] - 10
    img = img.crop(img.getbbox())
    if img.size[0] > LOGO_MAX_W:
        img = img.resize((LOGO_MAX_W, int(img.size[1] * LOGO_MAX_W / img.size[0])), Image.LANCZOS)
    return img


def level_complete():
    return _logo(["LEVEL", "COMPLETE!"], (255, 250, 200), (250, 170, 40), (70, 30, 0), (255, 200, 80))


def game_over():
    return _logo(["GAME", "OVER"], (255, 200, 170), (220, 40, 30), (60, 0, 0), (255, 90, 40))


# ---------------------------------------------------------------- instruction cards

CARDS = {
    "arcadeinst.gif": (270, "Arcade", (70, 110, 170), [
        "Carry the piece with the mouse and left click to set it down wherever it fits.",
        "Right click or press Space to turn it.",
        "Fill a row from side to side and it crumbles away. Rows that clear as the blocks "
        "above settle are Earthquakes, worth far more.",
        "When the seismograph runs out the ground pushes up a new row. A block in the top "
        "row ends the game.",
        "Clear the lines shown on the left to finish each level.",
    ]),
    "wtinst.gif": (210, "World Trip", (50, 140, 140), [
        "Fly around the world: eight cities, each one level on its own board.",
        "Left click sets a piece down, right click or Space turns it.",
        "Clear the lines shown on the left to fly on to the next city.",
        "A block in the top row ends the trip.",
    ]),
    "60inst.gif": (210, "60 Seconds", (190, 140, 50), [
        "One minute on the clock. Every row you clear scores a point.",
        "The clock stands still while blocks fall and crumble.",
        "The ground never rises here, but a block in the top row still ends the game.",
    ]),
    "bombinst.gif": (210, "Bombs Away", (170, 70, 60), [
        "Bombs turn up among the pieces.",
        "Set a bomb down anywhere on the board: it blasts a hole and shakes the stack "
        "into an Earthquake.",
        "Levels climb twice as fast as in Arcade.",
    ]),
}


def _wrap(text, font, width):
    words = text.split()
    lines, line = [], ""
    for word in words:
        test = (line + " " + word).strip()
        if font.getlength(test) <= width:
            line = test
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def instruction_card(width, title, tint, paragraphs):
    body_font = theme.font("sans", 12)
    text_w = width - 44
    wrapped = [_wrap(p, body_font, text_w) for p in paragraphs]
    line_h = 15
    body_h = sum(len(w) * line_h + 7 for w in wrapped)
    height = 66 + body_h + 40
    img = Image.new("RGBA", (width, height), theme.STONE_DARK + (255,))
    frame = theme.plate(width, height, 820, radius=10, face_dark=(60, 48, 42), face_light=(120, 100, 84), rim=3)
    over(img, frame)
    paper = theme.stone(width - 16, height - 16, 821, (214, 196, 160), (240, 228, 200), 0.1)
    paper_img = theme.with_alpha(theme.to_image(paper), theme.rounded_mask(width - 16, height - 16, 6))
    over(img, paper_img, (8, 8))
    band = theme.plate(width - 24, 40, 822, radius=6,
                       face_dark=tuple(int(c * 0.5) for c in tint), face_light=tuple(min(255, c + 40) for c in tint))
    over(img, band, (12, 12))
    heading = theme.lettering(title, "serif-bold", 22, fill=theme.CREAM, shadow=(0, 0, 0),
                              outline=((30, 14, 6), 1))
    theme.place_centered(img, heading, width / 2, 32)
    d = ImageDraw.Draw(img)
    y = 62
    bullet = sprites.tile(tint, 8).convert("RGBA")
    for lines in wrapped:
        over(img, bullet, (16, y + 4))
        for line in lines:
            d.text((30, y), line, font=body_font, fill=(46, 30, 18, 255))
            y += line_h
        y += 7
    foot = theme.lettering("Click to play", "sans-bold", 13, fill=(120, 50, 20), shadow=None)
    theme.place_centered(img, foot, width / 2, height - 22)
    return img.convert("RGB")


def make(out):
    out.save_gif("eqlogo.gif", quake_banner())
    for name, img in (("lclogo", level_complete()), ("overloadlogo", game_over())):
        back = Image.new("RGBA", img.size, (0, 0, 0, 255))
        over(back, img)
        out.save_gif(name + ".gif", back.convert("RGB"), alpha_of=name + "a.gif")
        out.save_grey_gif(name + "a.gif", img.getchannel("A"))
    for name, (width, title, tint, paragraphs) in CARDS.items():
        out.save_gif(name, instruction_card(width, title, tint, paragraphs))
