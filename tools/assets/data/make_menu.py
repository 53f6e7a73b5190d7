"""Writes resources/menu.txt, the menu script, with CR LF line ends."""
import sys

SHEET = r"resources\gfx\buttons.jpg"
CHECK = [r"resources\gfx\check.gif", r"resources\gfx\checka.gif"]
CROSS = [r"resources\gfx\x.jpg", r"resources\gfx\xa.gif"]
NONE4 = ["-1"] * 4
NONE8 = ["-1"] * 8


def nums(*values):
    return [str(v) for v in values]


# (menu name, [(item type, name, further tokens)]); every value after the type is quoted.
MENUS = [
    ("MAIN", [
        ("option", "Arcade", nums(36, 294) + NONE8 + nums(36, 294, 197, 372)),
        ("option", "World", nums(496, 276) + NONE8 + nums(496, 276, 620, 375)),
        ("option", "60Sec", nums(362, 280) + NONE8 + nums(362, 280, 481, 382)),
        ("option", "Bombs", nums(210, 280) + NONE8 + nums(210, 280, 336, 375)),
        ("menu", "Options", ["OPTIONS"] + nums(146, 415, 1, 1, 178, 51) + NONE4 + nums(146, 414, 320, 460)),
        ("option", "Exit", nums(344, 414, 180, 1, 178, 51) + NONE4 + nums(343, 414, 519, 460)),
    ]),
    ("OPTIONS", [
        ("slide", "Music", ["-1", "-1", r"resources\gfx\slider1.gif", "-1"] + nums(122, 87, 232, 98)),
        ("slide", "Sfx", ["-1", "-1", r"resources\gfx\slider2.gif", "-1"] + nums(122, 116, 232, 127)),
        ("menu", "Done", ["MAIN"] + nums(28, 367, 206, 52, 77, 42) + NONE4 + nums(28, 367, 106, 409)),
        ("menu", "High Scores", ["HIGHSCORES"] + nums(70, 304, 213, 95, 147, 38) + NONE4 + nums(70, 303, 216, 342)),
        ("toggle", "-1", CHECK + ["-1", "-1"] + nums(60, 223) + NONE4 + nums(62, 215, 91, 265)),
        ("toggle", "bitChange", CHECK + CROSS + nums(60, 183) + NONE4 + nums(62, 176, 91, 225)),
        ("toggle", "screenChange", CHECK + CROSS + nums(60, 143) + NONE4 + nums(62, 144, 91, 173)),
        ("toggle", "hints", CHECK + CROSS + nums(60, 263) + NONE4 + nums(62, 256, 91, 305)),
    ]),
    ("NEWGAME", [
        ("plaintext", "NEW GAME", nums(70, 4, 369, 58)),
        ("plaintext", "ARE YOU SURE?", nums(45, 49, 395, 112)),
        ("option", "Yes", nums(19, 121) + NONE8 + nums(19, 121, 90, 152)),
        ("option", "No", nums(112, 121) + NONE8 + nums(112, 121, 183, 152)),
    ]),
    ("HIGHSCORES", [
        ("menu", "Done", ["OPTIONS"] + nums(190, 367, 286, 52, 79, 42) + NONE4 + nums(189, 367, 267, 408)),
        ("option", "Reset", nums(156, 306, 98, 55, 106, 31) + NONE4 + nums(156, 306, 262, 339)),
        ("option", "Next", nums(58, 306, 0, 55, 95, 31) + NONE4 + nums(58, 306, 152, 338)),
    ]),
]


def quoted(token):
    if '"' in token:
        raise ValueError("a quoted token cannot hold a quote: %r" % token)
    return '"%s"' % token


def build():
    # Indent with spaces: the game's token reader knows no tabs.
    lines = ["BQ_MENU_SYSTEM", "{", "    " + SHEET]
    for name, items in MENUS:
        lines += ["", "    " + name, "    {", "        xylocation center"]
        for kind, item, rest in items:
            lines.append("        " + " ".join([kind] + [quoted(v) for v in [item] + rest]))
        lines.append("    }")
    lines.append("}")
    return "".join(line + "\r\n" for line in lines).encode("ascii")


if __name__ == "__main__":
    data = build()
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (sys.argv[1], len(data)))
