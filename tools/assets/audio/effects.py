"""The game's sound effects, synthesised. Each function returns mono samples at 44,100 Hz.

make_effects.py writes them as WAV and encodes them to Ogg Vorbis.
"""
import zlib

import numpy as np

from synth import (RATE, additive, attack_decay, band, decay, fade, glide, noise, normalise,
                   place, samples, saw_partials, soft_clip, timeline, tone)


def rng_for(name):
    # One fixed seed per effect, so changing one effect leaves the others byte-identical.
    return np.random.default_rng(zlib.crc32(name.encode()))


def placepiece():
    """A firm, short clack of a block set down."""
    n = samples(0.18)
    rng = rng_for("placepiece")
    body = tone(glide(230, 105, n), n) * attack_decay(n, 0.002, 0.035)
    wood = (tone(720, n) + 0.6 * tone(1190, n)) * attack_decay(n, 0.001, 0.018)
    click = band(noise(n, rng), 1500, 6000) * decay(n, 0.005)
    x = 0.9 * body + 0.35 * wood + 0.25 * normalise(click, 1.0)
    return normalise(fade(x, 0, 0.02), 0.75)


def fall():
    """A soft, very short landing thump; several may start at once, so keep it quiet and dull."""
    n = samples(0.11)
    rng = rng_for("fall")
    body = tone(glide(150, 85, n), n) * attack_decay(n, 0.003, 0.028)
    dust = band(noise(n, rng), 200, 900) * attack_decay(n, 0.002, 0.012)
    x = body + 0.3 * normalise(dust, 1.0)
    return normalise(fade(x, 0, 0.02), 0.45)


def select():
    """Two quick rising notes: a friendly confirmation."""
    n = samples(0.16)
    x = np.zeros(n)
    for at, freq, length in ((0.0, 988.0, 0.07), (0.045, 1319.0, 0.115)):
        m = samples(length)
        note = additive(freq, m, [(1, 1.0), (2, 0.25), (3, 0.12)]) * attack_decay(m, 0.002, 0.03)
        place(x, fade(note, 0, 0.01), samples(at))
    return normalise(x, 0.6)


def type_():
    """A tiny key click."""
    n = samples(0.045)
    rng = rng_for("type")
    tick = band(noise(n, rng), 2500, 9000) * decay(n, 0.003)
    ping = tone(1850, n) * attack_decay(n, 0.0005, 0.007)
    x = normalise(tick, 1.0) + 0.6 * ping
    return normalise(fade(x, 0, 0.01), 0.5)


def rotate():
    """A quick upward swish."""
    n = samples(0.13)
    rng = rng_for("rotate")
    f = glide(520, 1500, n)
    whip = additive(f, n, [(1, 1.0), (2, 0.3)]) * attack_decay(n, 0.004, 0.04)
    air = band(noise(n, rng), 2000, 7000) * attack_decay(n, 0.01, 0.03)
    x = whip + 0.25 * normalise(air, 1.0)
    return normalise(fade(x, 0, 0.03), 0.55)


def moveup():
    """The stack grinding up one row (about 0.86 s): a rising, rumbling lift."""
    n = samples(0.9)
    rng = rng_for("moveup")
    t = timeline(0.9)
    grind = additive(glide(70, 140, n), n, saw_partials(24, 1.2))
    grind *= 0.7 + 0.3 * np.sin(2 * np.pi * 16 * t)  # the teeth of the lift
    rumble = band(noise(n, rng), 40, 400)
    lift = tone(glide(260, 620, n), n)
    x = 0.5 * normalise(grind, 1.0) + 0.45 * normalise(rumble, 1.0) + 0.4 * lift
    env = np.minimum(1.0, t / 0.04) * np.where(t < 0.7, 1.0, np.cos((t - 0.7) / 0.2 * np.pi / 2) ** 2)
    return normalise(x * env, 0.7)


def fm_bell(freq, n, ratio=2.0, index=2.5, tau=0.4, index_tau=0.15):
    t = np.arange(n) / RATE
    mod = index * np.exp(-t / index_tau) * np.sin(2 * np.pi * freq * ratio * t)
    return np.sin(2 * np.pi * freq * t + mod) * attack_decay(n, 0.002, tau)


def combo():
    """A bright rising arpeggio that lands on a shimmering chord: the earthquake reward."""
    n = samples(1.3)
    rng = rng_for("combo")
    x = np.zeros(n)
    notes = (1046.5, 1318.5, 1568.0, 2093.0, 2637.0)  # C6 E6 G6 C7 E7
    for i, freq in enumerate(notes):
        at = samples(0.065 * i)
        place(x, fm_bell(freq, n - at, tau=0.35 + 0.1 * i) * (0.8 + 0.05 * i), at)
    sparkle = band(noise(n, rng), 5000, 12000) * attack_decay(n, 0.25, 0.3)
    x += 0.12 * normalise(sparkle, 1.0)
    return normalise(fade(x, 0, 0.25), 0.8)


def start():
    """A bright chord stab with a swoosh into it: off we go."""
    n = samples(1.0)
    rng = rng_for("start")
    t = timeline(1.0)
    whoosh = band(noise(n, rng), 800, 5000) * np.where(t < 0.18, (t / 0.18) ** 2, np.exp(-(t - 0.18) / 0.05))
    chord = np.zeros(n)
    for freq in (523.25, 659.25, 783.99, 1046.5):  # C5 E5 G5 C6
        chord += additive(freq * (1 + 0.003 * np.sin(2 * np.pi * 5 * t)), n, saw_partials(12, 1.3))
    stab = np.where(t < 0.18, 0.0, 1.0) * np.exp(-np.maximum(t - 0.18, 0) / 0.25)
    boom = tone(glide(110, 55, n), n) * np.where(t < 0.18, 0.0, np.exp(-np.maximum(t - 0.18, 0) / 0.15))
    x = 0.35 * normalise(whoosh, 1.0) + 0.8 * normalise(chord * stab, 1.0) + 0.5 * boom
    return normalise(fade(x, 0.005, 0.1), 0.8)


def plane():
    """A small propeller plane flying past: about 3 s of flight and a fade at the city."""
    length = 4.0
    n = samples(length)
    rng = rng_for("plane")
    t = timeline(length)
    bend = 1.0 + 0.05 * np.tanh((t - 1.8) * 1.5)  # a slow pitch lift as it passes
    engine = additive(95 * bend, n, saw_partials(40, 1.1))
    blades = 0.55 + 0.45 * np.sin(2 * np.pi * np.cumsum(24 * bend) / RATE) ** 2
    wind = band(noise(n, rng), 300, 2500)
    x = 0.75 * normalise(engine * blades, 1.0) + 0.3 * normalise(wind, 1.0)
    swell = 0.7 + 0.3 * np.sin(np.pi * np.clip(t / 3.0, 0, 1))
    return normalise(fade(x * swell, 0.4, 1.0), 0.7)


def landslide():
    """Rocks crumbling and sliding for about 2.5 s."""
    length = 2.5
    n = samples(length)
    rng = rng_for("landslide")
    t = timeline(length)
    rumble = band(noise(n, rng), 30, 260, order=3)
    x = normalise(rumble, 1.0) * 0.8
    # Falling stones: short knocks, thick at first and thinning out.
    for _ in range(260):
        at = rng.uniform(0, 2.1) ** 1.4 / 2.1 ** 0.4
        m = samples(0.05)
        pitch = rng.uniform(180, 1400)
        knock = band(noise(m, rng), pitch * 0.7, pitch * 1.6) * attack_decay(m, 0.0015, rng.uniform(0.006, 0.018))
        place(x, normalise(knock, 1.0) * rng.uniform(0.1, 0.45), samples(at))
    env = np.minimum(1.0, t / 0.06) * np.where(t < 1.6, 1.0, np.cos((t - 1.6) / 0.9 * np.pi / 2) ** 2)
    return normalise(band(soft_clip(x * env, 1.5), None, 6000), 0.8)


def exp():
    """A bomb: a sharp crack, a deep boom and a rolling tail."""
    length = 1.7
    n = samples(length)
    rng = rng_for("exp")
    crack = normalise(band(noise(n, rng), 500, 9000), 1.0) * attack_decay(n, 0.001, 0.03)
    boom = tone(glide(75, 32, n), n) * attack_decay(n, 0.004, 0.32)
    tail = normalise(band(noise(n, rng), 30, 600, order=3), 1.0) * attack_decay(n, 0.02, 0.45)
    x = 0.7 * crack + 1.0 * boom + 0.7 * tail
    return normalise(fade(soft_clip(x, 2.0), 0, 0.3), 0.85)


COUNTUP_TICKS = 8
COUNTUP_RATE = 15  # ticks per second


def countup():
    """One loop of the tally's ticking. Each tick sits in the middle half of its own period and has
    died away before the period ends, so the loop starts and ends in silence and wraps seamlessly."""
    period = RATE // COUNTUP_RATE
    n = period * COUNTUP_TICKS
    x = np.zeros(n)
    m = period // 2
    for i in range(COUNTUP_TICKS):
        freq = (2350.0, 2650.0)[i % 2]
        tick = additive(freq, m, [(1, 1.0), (2, 0.2)]) * attack_decay(m, 0.0008, 0.005)
        place(x, fade(tick, 0, 0.008) * (1.0 if i % 4 == 0 else 0.8), i * period + period // 4)
    return normalise(x, 0.55)


EFFECTS = {
    "placepiece": placepiece,
    "fall": fall,
    "select": select,
    "type": type_,
    "rotate": rotate,
    "moveup": moveup,
    "combo": combo,
    "start": start,
    "plane": plane,
    "landslide": landslide,
    "exp": exp,
    "countup": countup,
}
