#!/usr/bin/python3
"""Watches the game's client area through a World Trip leg's opening, from the click on the
mode until the leg's board shows, and checks what a player would see: the world map, the plane
flying over it from the take-off point towards a city, then the board with that city's picture
behind it.

usage: trip_watch.py LEFT TOP RESOURCES SECONDS
Exits 0 when all of it was seen within SECONDS, 1 otherwise; prints what it saw.
"""
import math
import sys
import time

from PIL import Image, ImageChops, ImageGrab

# Where the map is compared: above the icon bar, which changes from leg to leg.
MAP_AREA = (0, 0, 640, 400)
# A pixel this far from the map is something drawn over it.
PIXEL_LIMIT = 48
# Decoders may round a JPEG's colours a little differently; a cross-fade is far off.
MAP_STRAY = 0.03
PLANE_PIXELS = 150
# A strip of the board under its top edge, inside the narrowest board a leg may have.
BOARD_AREA = (282, 30, 342, 130)
VEIL = 153
BOARD_MEAN_LIMIT = 12.0
CITIES = [(526, 176), (282, 310), (120, 131), (57, 155), (76, 236), (182, 232), (226, 190), (566, 276)]
TAKE_OFF = (320, 370)
# The box around the plane and its shadow, which drifts down and right with the height.
OFF_COURSE_LIMIT = 40
MOVED_AT_LEAST = 20


def veiled(image):
    # Black at 0.6 over the picture, the shift rounding down.
    return image.point(lambda v: v + ((-v * VEIL) >> 8))


def mean_difference(a, b):
    histogram = ImageChops.difference(a, b).convert("L").histogram()
    return sum(v * n for v, n in enumerate(histogram)) / sum(histogram)


class Screens:
    def __init__(self, resources):
        self.world = Image.open(f"{resources}/gfx/worldmap.jpg").convert("RGB").crop(MAP_AREA)
        left, top, right, bottom = BOARD_AREA
        # A city's picture has its top-left corner at the board's, 278, 23.
        self.boards = [
            veiled(Image.open(f"{resources}/gfx/city{c + 1}.jpg").convert("RGB").crop(
                (left - 278, top - 23, right - 278, bottom - 23)))
            for c in range(8)
        ]

    def tell(self, client):
        """("map", None), ("map", (x, y)) with the plane, ("board", city) or ("other", None)."""
        diff = ImageChops.difference(client.crop(MAP_AREA), self.world).convert("L")
        mask = diff.point(lambda v: 255 if v > PIXEL_LIMIT else 0)
        stray = mask.histogram()[255]
        if stray <= MAP_STRAY * MAP_AREA[2] * MAP_AREA[3]:
            if stray < PLANE_PIXELS:
                return ("map", None)
            x0, y0, x1, y1 = mask.getbbox()
            return ("map", ((x0 + x1) // 2, (y0 + y1) // 2))
        strip = client.crop(BOARD_AREA)
        means = [mean_difference(strip, board) for board in self.boards]
        best = min(range(8), key=lambda c: means[c])
        return ("board", best) if means[best] < BOARD_MEAN_LIMIT else ("other", None)


def off_course(p, end):
    dx, dy = end[0] - TAKE_OFF[0], end[1] - TAKE_OFF[1]
    t = ((p[0] - TAKE_OFF[0]) * dx + (p[1] - TAKE_OFF[1]) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.dist(p, (TAKE_OFF[0] + t * dx, TAKE_OFF[1] + t * dy))


def main():
    left, top, resources, seconds = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
    screens = Screens(resources)
    seen, planes, board = [], [], None
    deadline = time.monotonic() + seconds
    while board is None and time.monotonic() < deadline:
        kind, value = screens.tell(ImageGrab.grab(bbox=(left, top, left + 640, top + 480)))
        if not seen or seen[-1] != kind:
            seen.append(kind)
        if kind == "map" and value is not None:
            planes.append(value)
        elif kind == "board":
            board = value
        time.sleep(0.05)
    print(f"seen: {' '.join(seen)}; plane at {planes}; board of city {board}")
    if board is None or "map" not in seen:
        sys.exit("the map and then the leg's board were not both seen")
    if len(planes) < 2:
        sys.exit(f"the plane was seen {len(planes)} times over the map")
    worst = max(off_course(p, CITIES[board]) for p in planes)
    moved = math.dist(planes[0], planes[-1])
    print(f"the plane kept within {worst:.0f} pixels of its course and moved {moved:.0f}")
    if worst > OFF_COURSE_LIMIT or moved < MOVED_AT_LEAST:
        sys.exit("the plane did not fly towards the board's city")


if __name__ == "__main__":
    main()
