#!/usr/bin/python3
"""The title comes up without waiting for the sound card: the game starts with no sound driver
chosen (on a machine without a card, SDL's drivers probe every card and retry a sound server for
seconds), and its first picture is timed from the exec. The window then shows the title.

The limit is far above what a start takes and far below the wait for the card; bench/first_picture.sh
measures the start itself.

usage: first_picture.py path/to/super-shake-stack
Set XWIN_KEEP=1 to keep the run's folder (logs, the screenshot of a failed check).
"""
import os
import re
import time

import pictures as pic
from real_window import NEUTRAL, Player
import xsession

LIMIT = 1.5  # seconds from the exec to the first picture


def run(s):
    s.env.pop("SDL_AUDIODRIVER", None)
    s.env["SHAKESTACK_FIRST_PICTURE"] = "1"
    started = time.time_ns()
    s.start_game()
    noted = s.wait_until("the game notes its first picture",
                         lambda: re.search(r"^first picture at (\d+) ", s.log("game"), re.M))
    seconds = (int(noted.group(1)) - started) / 1e9
    load = ", ".join(f"{x:.1f}" for x in os.getloadavg())
    assert seconds < LIMIT, f"the first picture came {seconds:.2f} s after the exec (load {load})"
    p = Player(s)
    p.move(*NEUTRAL)
    p.wait_picture("the title is shown", pic.title(), pic.full_mask())


if __name__ == "__main__":
    xsession.main(run, __doc__)
