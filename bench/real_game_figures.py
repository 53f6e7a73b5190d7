#!/usr/bin/python3
"""The built game in a real window under Xvfb with a window manager, as in the real-window test
suite: its processor use idling on the main menu and idling during an Arcade game, and its peak
resident memory through a scripted game (the cards, pieces turned and put down until a row
clears).

usage: bench/real_game_figures.py path/to/super-shake-stack [SECONDS]
Processor use is the process's user + system time from /proc over SECONDS of wall-clock time
(default 10), as a share of one core. Goals: under 5 % on the main menu; under 64 MiB peak.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "xwin"))

import pictures as pic  # noqa: E402
from arcade import ArcadePlayer, OFF_BOARD, cell_centre  # noqa: E402
from real_window import ARCADE, NEUTRAL, Player  # noqa: E402
from xsession import Session  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def share_of_core(pid, seconds):
    cpu0, wall0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    cpu, wall = cpu_seconds(pid) - cpu0, time.monotonic() - wall0
    return cpu, wall, 100.0 * cpu / wall


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else 10.0
    with Session(sys.argv[1], deadline=600 + 3 * seconds) as s:
        p = Player(s)
        s.start_game()
        pid = s.procs["game"].pid
        p.move(*NEUTRAL)
        p.wait_picture("the title is shown", pic.title(), pic.full_mask())
        cpu, wall, share = share_of_core(pid, seconds)
        print(f"main menu, pointer at rest: cpu {cpu:.2f} s over {wall:.2f} s: {share:.1f} % of one core (goal < 5 %)")

        game = ArcadePlayer(p)
        game.start(ARCADE)
        placements = game.play_until_clear()
        print(f"scripted Arcade game: {placements} placements, {game.rotations} turns, a row cleared")
        # At rest over the board: the piece in hand follows the pointer, the stack keeps rising.
        p.move(*cell_centre(5, 4))
        cpu, wall, share = share_of_core(pid, seconds)
        print(f"during play, pointer over the board: cpu {cpu:.2f} s over {wall:.2f} s: {share:.1f} % of one core")
        p.move(*OFF_BOARD)
        print(f"peak resident memory through the game: {peak_kib(pid) / 1024:.1f} MiB (goal < 64 MiB)")


if __name__ == "__main__":
    main()
