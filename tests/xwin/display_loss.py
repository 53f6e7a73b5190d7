#!/usr/bin/python3
"""The X server killed under a game in progress: the game ends as on SIGHUP, with the game saved,
the crash marker removed, one line of its own on standard error and status 1.

usage: display_loss.py path/to/super-shake-stack
Set XWIN_KEEP=1 to keep the run's folder.
"""
import os
import signal

from arcade import ArcadePlayer
from real_window import ARCADE, NEUTRAL, Player
import pictures as pic
import xsession

LOST = "the connection to the display was lost"


def run(s):
    p = Player(s)
    s.start_game()
    p.move(*NEUTRAL)
    p.wait_picture("the title is shown", pic.title(), pic.full_mask())
    folder = os.path.join(s.env["XDG_DATA_HOME"], "super-shake-stack")
    marker = os.path.join(folder, "ss.dat")
    saved = os.path.join(folder, "tdnd_data.dat")
    if not os.path.exists(marker):
        raise AssertionError("no crash marker while the game runs")

    ArcadePlayer(p).start(ARCADE)
    if os.path.exists(saved):
        raise AssertionError("a save was there before the display went")

    # The server dies as a crashed one does: no goodbye to its clients.
    s.procs["xvfb"].send_signal(signal.SIGKILL)
    s.procs["xvfb"].wait()
    status = s.wait_game_exit()
    said = s.log("game")
    if status != 1:
        raise AssertionError(f"the game ended with status {status}, not 1:\n{said}")
    if said.count(LOST) != 1 or "XIO" in said:
        raise AssertionError(f"not one line of the game's own about the display:\n{said}")
    if not said.rstrip("\n").endswith(LOST + ": closing"):
        raise AssertionError(f"something was said after the display went:\n{said}")
    if not os.path.exists(saved) or os.path.getsize(saved) == 0:
        raise AssertionError(f"the game in progress was not saved: {os.listdir(folder)}")
    if os.path.exists(marker):
        raise AssertionError("the crash marker was left behind")
    left = [name for name in os.listdir(folder) if name.startswith(".")]
    if left:
        raise AssertionError(f"temporary files were left behind: {left}")


if __name__ == "__main__":
    xsession.main(run, __doc__)
