#!/usr/bin/python3
"""Checks a screenshot of the whole screen: the game's 640 x 480 client area shows the title
picture with the publisher logo blended in (the main menu at rest), and the white root window
around it shows that the picture really came from the game.

usage: check_screenshot.py SHOT.png LEFT TOP RESOURCES [POINTER_X POINTER_Y]
The area the game cursor covers at the pointer (client coordinates) is left out.
"""
import sys

from PIL import Image, ImageChops

# Decoders may round a JPEG's colours a little differently; a wrong picture is far off.
MEAN_LIMIT = 3.0
PIXEL_LIMIT = 24
OUTLIERS_ALLOWED = 0.005


def expected_title(resources):
    title = Image.open(f"{resources}/gfx/title.jpg").convert("RGB")
    logo = Image.open(f"{resources}/gfx/registernow.jpg").convert("RGB")
    alpha = Image.open(f"{resources}/gfx/registernow.gif").convert("L")
    title.paste(logo, (10, 470 - logo.height), alpha)
    return title


def main():
    shot = Image.open(sys.argv[1]).convert("RGB")
    left, top, resources = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    pointer = (int(sys.argv[5]), int(sys.argv[6])) if len(sys.argv) > 6 else None
    client = shot.crop((left, top, left + 640, top + 480))
    if client.size != (640, 480):
        sys.exit(f"client area cut off: {client.size}")
    expected = expected_title(resources)
    if pointer is not None:
        # The game cursor is drawn 4 pixels left of the pointer, 22 x 28 pixels.
        box = (pointer[0] - 8, pointer[1] - 4, pointer[0] + 24, pointer[1] + 32)
        client.paste((0, 0, 0), box)
        expected.paste((0, 0, 0), box)
    diff = ImageChops.difference(client, expected).convert("L")
    histogram = diff.histogram()
    total = 640 * 480
    mean = sum(level * count for level, count in enumerate(histogram)) / total
    outliers = sum(histogram[PIXEL_LIMIT + 1:]) / total
    if mean > MEAN_LIMIT or outliers > OUTLIERS_ALLOWED:
        sys.exit(f"client area is not the title picture: mean difference {mean:.2f}, "
                 f"{outliers:.2%} of the pixels off by more than {PIXEL_LIMIT}")
    outside = [(left - 1, top), (left + 640, top + 10), (left + 10, top + 480)]
    for x, y in outside:
        if 0 <= x < shot.width and 0 <= y < shot.height and shot.getpixel((x, y)) != (255, 255, 255):
            sys.exit(f"the screen around the window is not the white root at {x},{y}: the check proves nothing")
    print(f"client area: the title picture (mean difference {mean:.2f})")


if __name__ == "__main__":
    main()
