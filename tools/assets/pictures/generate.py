"""Draws every picture of the game into resources/gfx and writes the review and test files.

Run through generate.sh. Deterministic: the same sources give the same bytes.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import banners  # noqa: E402
import cities  # noqa: E402
import contact_sheet  # noqa: E402
import font_sheets  # noqa: E402
import icons  # noqa: E402
import menus  # noqa: E402
import output  # noqa: E402
import play_screen  # noqa: E402
import sprites  # noqa: E402
import title_screen  # noqa: E402
import world_map  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "../../..")))
    args = parser.parse_args()
    root = args.root

    out = output.Output(root)
    tables = font_sheets.read_tables(os.path.join(root, "src/gfx/font_tables.cpp"))
    font_sheets.make(out, tables)
    sprites.make(out)
    title, title_lit = title_screen.make(out)
    menus.make(out, title_lit)
    play_screen.make(out)
    world_map.make(out)
    cities.make(out)
    banners.make(out)
    icons.make(out, root)

    out.write_reference(os.path.join(root, "tests/assets_pictures/pictures.ref"))
    contact_sheet.write(out, os.path.join(HERE, "contact_sheet.png"))
    print("%d pictures, %d bytes" % (len(out.entries), out.total_bytes()))


if __name__ == "__main__":
    main()
