#!/usr/bin/python3
"""The built game in a real window under Xvfb with a window manager, as in the real-window test
suite, started as a user starts it (no SDL_* variables: the game picks its own presentation
path): its processor use idling on the main menu and idling during an Arcade game, and its peak
resident memory through a scripted game (the cards, pieces turned and put down until a row
clears).

usage: bench/real_game_figures.py [--software-variables] path/to/super-shake-stack [SECONDS [ROUNDS]]
--software-variables starts the game with SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
(as the pixel-exact tests do), for comparison.
Processor use is the process's user + system time from /proc over SECONDS of wall-clock time
(default 10), as a share of one core, taken ROUNDS times (default 3); the lowest counts, as other
work on the machine only ever adds to it, and the load average is printed beside each figure.
Goals: under 5 % on the main menu (under 1 % with the pointer at rest away from the buttons,
where nothing on the screen changes); under 64 MiB peak.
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


def lowest_share(what, pid, seconds, rounds, goal=""):
    shares = []
    for _ in range(rounds):
        cpu, wall, share = share_of_core(pid, seconds)
        load = os.getloadavg()[0]
        print(f"  {what}: cpu {cpu:.2f} s over {wall:.2f} s: {share:.2f} % of one core (load average {load:.2f})")
        shares.append(share)
    print(f"{what}: lowest {min(shares):.2f} % of one core{goal}")


def main():
    args = sys.argv[1:]
    software = bool(args) and args[0] == "--software-variables"
    if software:
        args = args[1:]
    if len(args) not in (1, 2, 3):
        sys.exit(__doc__)
    seconds = float(args[1]) if len(args) >= 2 else 10.0
    rounds = int(args[2]) if len(args) == 3 else 3
    print("started with " + ("SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0" if software
                             else "no SDL variables"))
    with Session(args[0], deadline=600 + 3 * rounds * seconds, software_video=software) as s:
        # Names the presentation path on stderr; it changes nothing else.
        s.env["SHAKESTACK_VIDEO_INFO"] = "1"
        p = Player(s)
        s.start_game()
        pid = s.procs["game"].pid
        p.move(*NEUTRAL)
        p.wait_picture("the title is shown", pic.title(), pic.full_mask())
        print(next((line for line in s.log("game").splitlines() if "presenting through" in line),
                   "no presentation line"))
        lowest_share("main menu, pointer at rest", pid, seconds, rounds, " (goal < 5 %, < 1 % at rest)")
        p.move(*ARCADE)
        lowest_share("main menu, pointer over Arcade (glowing, sparkling)", pid, seconds, rounds, " (goal < 5 %)")

        game = ArcadePlayer(p)
        game.start(ARCADE)
        placements = game.play_until_clear()
        print(f"scripted Arcade game: {placements} placements, {game.rotations} turns, a row cleared")
        # At rest over the board: the piece in hand follows the pointer, the stack keeps rising.
        p.move(*cell_centre(5, 4))
        lowest_share("during play, pointer over the board", pid, seconds, rounds)
        p.move(*OFF_BOARD)
        print(f"peak resident memory through the game: {peak_kib(pid) / 1024:.1f} MiB (goal < 64 MiB)")


if __name__ == "__main__":
    main()
