#!/usr/bin/python3
"""Checks a screenshot of the whole screen: the game's 640 x 480 client area shows the picture
the game composed (all black until the application draws), and the white root window around it
shows that the black really came from the game.

usage: check_screenshot.py SHOT.png LEFT TOP
"""
import sys

from PIL import Image


def main():
    shot = Image.open(sys.argv[1]).convert("RGB")
    left, top = int(sys.argv[2]), int(sys.argv[3])
    client = shot.crop((left, top, left + 640, top + 480))
    if client.size != (640, 480):
        sys.exit(f"client area cut off: {client.size}")
    colours = client.getcolors(maxcolors=16)
    if colours != [(640 * 480, (0, 0, 0))]:
        sys.exit(f"client area is not the composed black frame: {sorted(colours or [], reverse=True)[:4]}")
    outside = [(left - 1, top), (left + 640, top + 10), (left + 10, top + 480)]
    for x, y in outside:
        if 0 <= x < shot.width and 0 <= y < shot.height and shot.getpixel((x, y)) == (0, 0, 0):
            sys.exit(f"the screen around the window is black at {x},{y}: the check proves nothing")
    print("client area: 640 x 480 black, as composed")


if __name__ == "__main__":
    main()
