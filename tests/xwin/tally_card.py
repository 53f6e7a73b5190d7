#!/usr/bin/python3
"""A game closed at the finished level-end card continues with the card's figures, in a window
and then in fullscreen (F11); Esc on "Continue Game?" goes back to the title with the save kept.

An Arcade game is saved at its first move; the file is given a finished level (its lines, 189
cubes, a score) and continued, so the tally runs. Once its card has counted everything, the window
is closed through the window manager (Alt+F4), the game started again and its save continued:
the card, counted again, shows what it showed before the close, digit for digit. Before that
continue, the question is once left by Esc.

usage: tally_card.py path/to/super-shake-stack
Set XWIN_KEEP=1 to keep the run's folder (logs, the screenshots of the cards and the title).
"""
import os
import struct
import time

import numpy as np

from arcade import ArcadePlayer
from overlays import ARCADE, ARCADE_GLOW, YES_MIDDLE, Overlays, box_over_board
from real_window import NEUTRAL, question_box
import xsession

COLUMNS = 12
CUBES_AT, LINES_TARGET_AT, LINES_CLEARED_AT, SCORE_FROM_END = 8, 24, 28, 165
# The card over the board, and "Click to Continue!" under it.
CARD = (box_over_board(COLUMNS)[0], box_over_board(COLUMNS)[1], 203, 200)
# Counting is over when the card has stood still this long (the longest pause between its steps
# is 0.6 s of the game's time).
STILL_SECONDS = 2.5


def finished_level(data):
    b = bytearray(data)
    struct.pack_into("<i", b, LINES_CLEARED_AT, struct.unpack_from("<i", b, LINES_TARGET_AT)[0])
    struct.pack_into("<i", b, CUBES_AT, 189)
    struct.pack_into("<f", b, len(b) - SCORE_FROM_END, 64995.0)
    return bytes(b)


def card(o):
    x, y, w, h = CARD
    return None if (v := o.view()) is None else v[y:y + h, x:x + w]


def counted_card(o, name):
    """The card once it has counted everything and stands still."""
    state = {"card": None, "since": 0.0}

    def probe():
        now, c = time.monotonic(), card(o)
        if c is None or not o.panel_up(COLUMNS)(o.view()):
            state["card"] = None
            return None
        if state["card"] is None or not np.array_equal(c, state["card"]):
            state["card"], state["since"] = c, now
            return None
        return (c,) if now - state["since"] >= STILL_SECONDS else None

    shown = o.s.wait_until(f"{name}: the card has counted", probe, timeout=60, explain=o.p.keep_shot)[0]
    o.keep(shown, f"{'fullscreen' if o.p.fullscreen() else 'window'}-{name}.png")
    return shown


def start_again(o, fullscreen):
    o.s.start_game(fullscreen)
    if not fullscreen:
        o.p.move(*NEUTRAL)
    o.last_click = None if not fullscreen else NEUTRAL
    o.wait_title()


def one_pass(o, data, fullscreen):
    o.continue_game(ARCADE, ARCADE_GLOW, "tdnd_data.dat", finished_level(data))
    before = counted_card(o, "card-before-close")
    o.s.key("alt+F4")
    if o.s.wait_game_exit() != 0:
        raise AssertionError(f"the game did not end cleanly:\n{o.s.log('game')}")
    start_again(o, fullscreen)
    with open(o.save_path("tdnd_data.dat"), "rb") as f:
        kept = f.read()
    # Esc on the question is no answer: back to the title, the save as it was.
    o.click(*ARCADE)
    o.wait_picture("the continue question is shown", *question_box(o.title, ARCADE_GLOW))
    o.s.key("Escape")
    o.wait_title()
    o.keep(o.view(), f"{'fullscreen' if o.p.fullscreen() else 'window'}-title-after-esc.png")
    with open(o.save_path("tdnd_data.dat"), "rb") as f:
        if f.read() != kept:
            raise AssertionError("Esc on the continue question changed the saved game")
    o.click(*ARCADE)
    o.wait_picture("the continue question is shown again", *question_box(o.title, ARCADE_GLOW))
    o.click(*YES_MIDDLE)
    # Play puts the pointer on the board's centre; in a window it goes aside after that.
    o.s.wait_until("the continued game is on screen", lambda: o.in_play(o.view()), explain=o.p.keep_shot)
    o.aside()
    after = counted_card(o, "card-continued")
    differing = int((np.abs(after.astype(np.int32) - before).max(axis=2) > 40).sum())
    if differing > 10:
        raise AssertionError(f"the continued card differs from the card before the close in {differing} pixels: "
                             f"{o.looked[-3]} and {o.looked[-1]}")
    # Out of the continued game, which is kept for the next pass.
    o.s.key("Escape")
    o.click(*YES_MIDDLE)
    if o.s.wait_game_exit() != 0:
        raise AssertionError(f"the game did not end cleanly:\n{o.s.log('game')}")


def run(s):
    o = Overlays(s)
    s.start_game()
    o.p.move(*NEUTRAL)
    o.wait_title()
    ArcadePlayer(o.p).start(ARCADE)
    o.quit_saving(COLUMNS)
    with open(o.save_path("tdnd_data.dat"), "rb") as f:
        data = f.read()
    one_pass(o, data, fullscreen=False)

    start_again(o, fullscreen=False)
    s.key("F11")
    s.wait_until("the game covers the screen", o.p.fullscreen, timeout=30)
    o.last_click = NEUTRAL
    o.wait_title()
    one_pass(o, data, fullscreen=True)
    if os.environ.get("XWIN_KEEP"):
        print("the pictures:\n  " + "\n  ".join(o.looked))


if __name__ == "__main__":
    xsession.main(run, __doc__, screen=(1280, 800), deadline=300.0)
