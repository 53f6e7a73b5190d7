"""Writes resources/sfx/shakestack.it: the game's music, six tunes on one order list.

Orders: 0-13 in play, 14-18 high scores, 19-21 title and menus, 22-23 level complete,
24-25 game over, 26-29 danger. Each pattern is used once, so order number = pattern number.
"""
import sys

import instruments
import tunes
from it_writer import Module, write
from score import CHANNELS

SECTIONS = [  # (first order, patterns)
    (0, tunes.play),
    (14, tunes.high_scores),
    (19, tunes.title),
    (22, tunes.level_complete),
    (24, tunes.game_over),
    (26, tunes.danger),
]

# Stereo placing per channel (0 left, 32 centre, 64 right).
PAN = [32, 32, 32, 30, 42, 24, 32, 18, 32, 46, 28, 40, 22]


def build():
    patterns = []
    for first, make in SECTIONS:
        if len(patterns) != first:
            raise ValueError("section %s starts at order %d, not %d" % (make.__name__, len(patterns), first))
        patterns += make()
    for p in patterns:
        p.cut_silent_channels()
    ins, smp = instruments.build()
    assert len(PAN) == CHANNELS
    return Module("Super Shake Stack", list(range(len(patterns))), patterns, ins, smp,
                  speed=tunes.PLAY_SPEED, tempo=tunes.PLAY_TEMPO, mix_volume=70, channel_pan=PAN)


if __name__ == "__main__":
    data = write(build())
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (sys.argv[1], len(data)))
