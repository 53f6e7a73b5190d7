#!/usr/bin/python3
"""A window resized by the player: the 640 x 480 picture is scaled into it, clicks land on the
buttons they are over, and when play starts the game puts the pointer on the board's centre as
the player sees it, not where that point would be in an unscaled window.

usage: resized_window.py path/to/super-shake-stack
"""

import numpy as np

import pictures as pic

from arcade import BOARD_X, CARD, COLUMNS, EASY
from real_window import ARCADE, NEUTRAL, Player
import xsession

SIZE = (960, 720)
BOARD_CENTRE = (COLUMNS * 12 + BOARD_X, 240)
CORNER = (8, 8, 48, 48)  # the title's, then the game screen's behind the difficulty card


def pointer(s):
    out = s.xdotool_output("getmouselocation", "--shell")
    fields = dict(line.split("=", 1) for line in out.split())
    return int(fields["X"]), int(fields["Y"])


def corner(p):
    x0, y0 = p.to_screen(CORNER[0], CORNER[1])
    x1, y1 = p.to_screen(CORNER[0] + CORNER[2], CORNER[1] + CORNER[3])
    return p.s.grab_screen()[y0:y1, x0:x1].astype(np.int32)


def run(s):
    p = Player(s)
    s.start_game()

    # As a player drags the edge; asked again while the window manager has not yet taken it on.
    def resized():
        if (s.client_rect() or (0, 0, 0, 0))[2:] == SIZE:
            return True
        s.xdotool("windowsize", s.window, *SIZE)
        return False

    s.wait_until("the window takes its new size", resized, explain=lambda: f"it is {s.client_rect()}")
    s.wait_window_settled()
    s.move_to(*p.to_screen(*NEUTRAL))
    title = pic.title()[CORNER[1]:CORNER[1] + CORNER[3], CORNER[0]:CORNER[0] + CORNER[2]]
    # Scaled, the corner is the title's colours spread out: compare their means.
    s.wait_until("the title is shown", lambda: abs(corner(p).mean() - title.mean()) < 4)
    before = corner(p)

    # A click on the scaled Arcade button opens the difficulty card over a black screen. The
    # pointer stays until then: the game forgets a click when the pointer moves before its next frame.
    s.move_to(*p.to_screen(*ARCADE))

    def card_opened():
        if np.abs(corner(p) - before).mean() > 16:
            return True
        s.click()
        return False

    s.wait_until("a click on the Arcade button opens the difficulty card", card_opened,
                 explain=lambda: "screen " + s.save_png(s.grab_screen(), "failed.png"))
    # The card fades in; a click counts once it is fully there.
    s.move_to(*p.to_screen(*EASY))
    state = {"last": None}

    def card_still():
        x0, y0 = p.to_screen(CARD[0], CARD[1])
        x1, y1 = p.to_screen(CARD[0] + 203, CARD[1] + 175)
        now = s.grab_screen()[y0:y1, x0:x1]
        same = state["last"] is not None and np.array_equal(now, state["last"]) and now.max() > 64
        state["last"] = now
        return same

    s.wait_until("the difficulty card is fully shown", card_still)
    s.click()
    left, top, _, _ = s.client_rect()
    want = p.to_screen(*BOARD_CENTRE)
    s.wait_until(f"the pointer is put on the board's centre, {want[0] - left},{want[1] - top} in the window",
                 lambda: np.hypot(*np.subtract(pointer(s), want)) <= 2,
                 explain=lambda: f"it is at {pointer(s)[0] - left},{pointer(s)[1] - top}")


if __name__ == "__main__":
    xsession.main(run, __doc__)
