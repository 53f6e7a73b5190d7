#!/usr/bin/python3
"""World Trip in a real X server: chosen from the main menu, the world map comes up, the plane
flies from the take-off point towards the first city of the route, and the leg's board shows
that city's picture behind it.

usage: world_trip.py path/to/super-shake-stack
Set XWIN_KEEP=1 to keep the run's folder (logs, the screenshot of a failed check).
"""
import math

import numpy as np

import pictures as pic
from real_window import NEUTRAL, Player
import xsession

WORLD_TRIP = (558, 325)
# In the icon bar, under the part of the map the checks look at.
RESTING = (630, 470)
MAP_ROWS = 400
# A pixel this far from the map is something drawn over it; a few strays come from decoders
# rounding a JPEG's colours differently.
PIXEL_LIMIT = 48
MAP_STRAY = 0.03
PLANE_PIXELS = 150
# The plane and its shadow, which drifts down and right with the height, fit in this box; a
# wider spread of changed pixels is a frame of a cross-fade, not the plane.
PLANE_BOX = 90
# The course is the line from the take-off point to the city; the box's centre may lie this far
# off it because of the shadow.
OFF_COURSE_LIMIT = 40
MOVED_AT_LEAST = 20
# A strip of the board under its top edge, inside the narrowest board a leg may have and above
# the instruction card that comes up over it; the city's picture has its corner at the board's,
# 278, 23, under black at 0.6.
BOARD_AREA = (282, 30, 60, 58)
BOARD_MEAN_LIMIT = 12.0
CITIES = [(526, 176), (282, 310), (120, 131), (57, 155), (76, 236), (182, 232), (226, 190), (566, 276)]
TAKE_OFF = (320, 370)


class Screens:
    def __init__(self, ignored):
        self.world = pic.load("worldmap.jpg")[:MAP_ROWS]
        # Where the pointer clicked: its arrow may linger there for a frame or two.
        self.ignored = ~pic.cut(pic.full_mask(), *ignored)[:MAP_ROWS]
        x, y, w, h = BOARD_AREA
        self.boards = [pic.darkened(pic.load(f"city{c + 1}.jpg"), 0.6)[y - 23:y - 23 + h, x - 278:x - 278 + w]
                       for c in range(len(CITIES))]

    def tell(self, shot):
        """("map", None), ("map", (x, y)) with the plane, ("board", city) or ("other", None)."""
        changed = np.abs(shot[:MAP_ROWS].astype(np.int32) - self.world).max(axis=2) > PIXEL_LIMIT
        changed[self.ignored] = False
        stray = int(changed.sum())
        if stray <= MAP_STRAY * changed.size:
            if stray < PLANE_PIXELS:
                return "map", None
            ys, xs = np.nonzero(changed)
            if xs.max() - xs.min() > PLANE_BOX or ys.max() - ys.min() > PLANE_BOX:
                return "other", None
            return "map", ((int(xs.min()) + int(xs.max())) // 2, (int(ys.min()) + int(ys.max())) // 2)
        x, y, w, h = BOARD_AREA
        strip = shot[y:y + h, x:x + w].astype(np.int32)
        means = [float(np.abs(strip - board).mean()) for board in self.boards]
        order = sorted(range(len(CITIES)), key=lambda c: means[c])
        best, runner_up = means[order[0]], means[order[1]]
        # The veiled pictures are dark, so a frame of the fade to the board may come near several
        # of them; the leg's own picture stands out once the fade is over.
        if best < BOARD_MEAN_LIMIT and runner_up > 2 * best:
            return "board", order[0]
        return "other", None


def off_course(p, end):
    dx, dy = end[0] - TAKE_OFF[0], end[1] - TAKE_OFF[1]
    t = ((p[0] - TAKE_OFF[0]) * dx + (p[1] - TAKE_OFF[1]) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.dist(p, (TAKE_OFF[0] + t * dx, TAKE_OFF[1] + t * dy))


def run(s):
    p = Player(s)
    s.start_game()
    title = pic.title()
    p.move(*NEUTRAL)
    p.wait_picture("the title is shown", title, pic.full_mask())

    screens = Screens(p.cursor.box(*WORLD_TRIP))
    p.click_at(*WORLD_TRIP)
    # The pointer stays until the click shows: the game forgets a click when the pointer moves
    # before its next frame.
    s.wait_until("the world map comes up", lambda: (shot := p.shot()) is not None and screens.tell(shot)[0] == "map",
                 explain=p.keep_shot)
    p.move(*RESTING, wait_cursor=False)

    seen, planes, state = [], [], {"board": None}

    def watch():
        shot = p.shot()
        if shot is None:
            return False
        kind, value = screens.tell(shot)
        if not seen or seen[-1] != kind:
            seen.append(kind)
        if kind == "map" and value is not None and (not planes or planes[-1] != value):
            planes.append(value)
        elif kind == "board":
            # The same city twice running: the picture has settled.
            if state["board"] == value:
                return True
            state["board"] = value
            return False
        state["board"] = None
        return False

    s.wait_until("the leg's board shows", watch, 120,
                 explain=lambda: f"seen {seen}, plane at {planes}; {p.keep_shot()}")
    board = state["board"]
    print(f"seen: {' '.join(seen)}; plane at {planes}; board of city {board + 1}")
    if "map" not in seen:
        raise AssertionError("the world map was not seen before the board")
    if len(planes) < 2:
        raise AssertionError(f"the plane was seen at {len(planes)} places over the map")
    worst = max(off_course(q, CITIES[board]) for q in planes)
    city = CITIES[board]
    print(f"the plane kept within {worst:.0f} pixels of its course to {city}")
    if worst > OFF_COURSE_LIMIT:
        raise AssertionError(f"the plane left its course to city {board + 1} by {worst:.0f} pixels")
    if math.dist(planes[0], city) - math.dist(planes[-1], city) < MOVED_AT_LEAST:
        raise AssertionError(f"the plane did not fly towards city {board + 1}: {planes}")


if __name__ == "__main__":
    xsession.main(run, __doc__, seed=7)
