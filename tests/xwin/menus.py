#!/usr/bin/python3
"""The menus in a real window, walked as a player would: the options are saved when they close,
the high-score tables cycle with "Next", Esc steps back out to the main menu and there asks to
quit, and Yes ends the program in order.

usage: menus.py path/to/super-shake-stack
Set XWIN_KEEP=1 to keep the run's folder (logs, the screenshot of a failed check).
"""
import os

import numpy as np

import pictures as pic
from real_window import DONE, NEUTRAL, OPTIONS, OPTIONS_BUTTON, SETTINGS, YES, Player, options_picture, \
    question_box, region
import xsession

HIGH_SCORES = (330, 345)  # in the options panel
NEXT = (270, 347)  # in the high-score panel
TABLE_TITLE = (240, 88, 160, 24)  # the name of the mode whose table is shown
TABLES = 4


def settled(p, box, unlike=None):
    """The box's pixels once two looks in a row agree (panels fade), and differ from unlike."""
    state = {"last": None}

    def probe():
        shot = p.shot()
        if shot is None:
            return False
        now = region(shot, *box)
        same = state["last"] is not None and np.array_equal(now, state["last"])
        state["last"] = now
        return same and (unlike is None or not np.array_equal(now, unlike))

    p.s.wait_until(f"the picture settles in {box}", probe, explain=p.keep_shot)
    return state["last"]


def run(s):
    p = Player(s)
    s.start_game()
    title = pic.title()
    everything = pic.full_mask()
    p.move(*NEUTRAL)
    p.wait_picture("the title is shown", title, everything)

    # The options, closed again: that saves them, whether or not anything was changed.
    options, options_mask = options_picture(title)
    p.click_at(*OPTIONS)
    p.wait_picture("the options panel opens", options, pic.cut(options_mask, *OPTIONS_BUTTON))
    settings = os.path.join(s.env["XDG_CONFIG_HOME"], *SETTINGS)
    os.remove(settings)
    p.click_at(*DONE)
    s.wait_until("the options are saved on closing", lambda: p.settings_byte(1) == 1)
    p.move(*NEUTRAL)
    p.wait_picture("the title is back", title, everything)

    # The high-score tables: each "Next" shows another mode's table, and the fourth comes back
    # to the first.
    p.click_at(*OPTIONS)
    p.wait_picture("the options panel opens again", options, pic.cut(options_mask, *OPTIONS_BUTTON))
    p.click_at(*HIGH_SCORES)
    first = settled(p, TABLE_TITLE, unlike=region(options, *TABLE_TITLE))
    shown = first
    names = [first]
    for _ in range(TABLES):
        p.click_at(*NEXT)
        shown = settled(p, TABLE_TITLE, unlike=shown)
        names.append(shown)
    if any(np.array_equal(names[i], names[j]) for i in range(TABLES) for j in range(i)):
        raise AssertionError("two of the four tables have the same name")
    if not np.array_equal(names[TABLES], first):
        raise AssertionError(f"{TABLES} times Next did not come back to the first table; {p.keep_shot()}")

    # Esc: out of the tables to the options, out of the options to the title, then the question.
    p.move(*NEUTRAL)
    s.key("Escape")
    p.wait_picture("Esc goes back to the options", options, options_mask)
    s.key("Escape")
    p.wait_picture("Esc goes back to the title", title, everything)
    s.key("Escape")
    p.wait_picture("Esc on the main menu asks to quit", *question_box(title, (0, 0, 0, 0)))
    p.click_at(*YES)
    status = s.wait_game_exit()
    if status != 0:
        raise AssertionError(f"the game ended with status {status}:\n{s.log('game')}")
    if os.path.exists(os.path.join(s.env["XDG_DATA_HOME"], "super-shake-stack", "ss.dat")):
        raise AssertionError("the crash marker was left behind after a normal exit")


if __name__ == "__main__":
    xsession.main(run, __doc__)
