"""The music's instruments: synthesised samples with their envelopes.

Pitched samples are tuned so that note C-5 (60) sounds middle C, 261.63 Hz.
"""
import zlib

import numpy as np

from it_writer import Envelope, Instrument, Sample
from synth import additive, attack_decay, band, decay, saw_partials

MIDDLE_C = 261.6256


def _rng(name):
    return np.random.default_rng(zlib.crc32(("music-" + name).encode()))


def _pcm(x, peak=0.9):
    x = np.asarray(x, dtype=float)
    x = x * (peak / np.max(np.abs(x)))
    return np.round(x * 32767).astype(np.int16)


def _n(seconds, rate):
    return int(round(seconds * rate))


def _one_shot(name, x, rate, pitch=MIDDLE_C):
    """A sample recorded at `pitch`, played back so that C-5 is middle C."""
    return Sample(name, _pcm(x), int(round(rate * MIDDLE_C / pitch)))


def _loop_of_cycles(name, harmonics, cycles=(200, 201), per_cycle=64, weights=(1.0, 0.8)):
    """A seamless loop: every partial completes a whole number of turns inside it, and the
    second oscillator runs one turn ahead over the loop, a slow chorus."""
    n = cycles[0] * per_cycle
    phase = np.arange(n) / n
    x = np.zeros(n)
    for count, w in zip(cycles, weights):
        for h, amp in harmonics:
            if h * count * 2 < n:  # stay below the loop's own Nyquist
                x += w * amp * np.sin(2 * np.pi * h * count * phase + 0.7 * h)
    s = Sample(name, _pcm(x), int(round(MIDDLE_C * per_cycle)))
    s.loop = (0, n)
    return s


def kick():
    rate = 32000
    n = _n(0.32, rate)
    t = np.arange(n) / rate
    f = 48 + 110 * np.exp(-t / 0.03)
    body = np.sin(2 * np.pi * np.cumsum(f) / rate) * attack_decay(n, 0.001, 0.12, rate)
    click = band(_rng("kick").standard_normal(n), 1000, 6000, rate=rate) * decay(n, 0.003, rate)
    return _one_shot("kick", body + 0.15 * click / np.max(np.abs(click)), rate)


def snare():
    rate = 32000
    n = _n(0.24, rate)
    hiss = band(_rng("snare").standard_normal(n), 1200, 9000, rate=rate) * attack_decay(n, 0.001, 0.055, rate)
    body = additive(185, n, [(1, 1.0), (2.3, 0.4)], rate) * attack_decay(n, 0.001, 0.035, rate)
    x = hiss / np.max(np.abs(hiss)) + 0.6 * body
    return _one_shot("snare", np.tanh(3 * x), rate)  # squeezed: noise alone is too peaky to be heard


def _metal(n, rate):
    # Six detuned squares, the classic recipe for a cymbal's clang.
    t = np.arange(n) / rate
    return sum(np.sign(np.sin(2 * np.pi * f * t)) for f in (205.3, 304.4, 369.6, 522.7, 540.0, 800.0))


def hat_closed():
    rate = 32000
    n = _n(0.07, rate)
    x = band(_metal(n, rate) + 2 * _rng("hat").standard_normal(n), 7000, None, order=3, rate=rate)
    x = np.tanh(3 * x / np.max(np.abs(x)))
    return _one_shot("hat closed", x * attack_decay(n, 0.0005, 0.02, rate), rate)


def hat_open():
    rate = 32000
    n = _n(0.4, rate)
    x = band(_metal(n, rate) + 2 * _rng("openhat").standard_normal(n), 6500, None, order=3, rate=rate)
    x = np.tanh(3 * x / np.max(np.abs(x)))
    return _one_shot("hat open", x * attack_decay(n, 0.001, 0.1, rate), rate)


def crash():
    rate = 32000
    n = _n(0.9, rate)
    x = band(_metal(n, rate) + 3 * _rng("crash").standard_normal(n), 3500, 14000, rate=rate)
    return _one_shot("crash", x * attack_decay(n, 0.002, 0.35, rate), rate)


def bass():
    harm = [(h, a * (1.0 if h == 1 else 0.9)) for h, a in saw_partials(28, 1.25)]
    n = 256
    phase = np.arange(n) / n
    x = sum(a * np.sin(2 * np.pi * h * phase) for h, a in harm) + 0.6 * np.sin(2 * np.pi * phase)
    s = Sample("bass", _pcm(x), int(round(MIDDLE_C * n)))
    s.loop = (0, n)
    return s


def pluck():
    """A bright plucked string whose upper partials die first."""
    rate = 24000
    pitch = 523.25
    n = _n(0.8, rate)
    t = np.arange(n) / rate
    x = np.zeros(n)
    for h in range(1, 24):
        if h * pitch < rate / 2:
            x += (1.0 / h) * np.sin(2 * np.pi * h * pitch * t + h) * np.exp(-t * (4 + 5 * h))
    x *= np.minimum(1.0, t / 0.002)
    return _one_shot("pluck", x, rate, pitch)


def keys():
    """A soft electric piano: a two-operator FM tone with a decaying index."""
    rate = 24000
    pitch = 523.25
    n = _n(1.4, rate)
    t = np.arange(n) / rate
    index = 1.6 * np.exp(-t / 0.25) + 0.2
    x = np.sin(2 * np.pi * pitch * t + index * np.sin(2 * np.pi * pitch * t))
    x += 0.15 * np.sin(2 * np.pi * pitch * 7 * t) * np.exp(-t / 0.05)  # the tine's ping
    x *= np.minimum(1.0, t / 0.003) * np.exp(-t / 0.7)
    return _one_shot("keys", x, rate, pitch)


def bell():
    """A glockenspiel-like bell."""
    rate = 24000
    pitch = 1046.5
    n = _n(1.0, rate)
    t = np.arange(n) / rate
    x = np.zeros(n)
    for ratio, amp, tau in ((1.0, 1.0, 0.45), (2.76, 0.45, 0.18), (5.4, 0.25, 0.07), (8.93, 0.12, 0.04)):
        if ratio * pitch < rate / 2:
            x += amp * np.sin(2 * np.pi * ratio * pitch * t) * np.exp(-t / tau)
    x *= np.minimum(1.0, t / 0.001)
    return _one_shot("bell", x, rate, pitch)


def pad():
    return _loop_of_cycles("pad", saw_partials(10, 1.6))


def lead():
    harm = [(h, (1.0 / h) * (0.45 if h % 2 == 0 else 1.0)) for h in range(1, 13)]
    return _loop_of_cycles("lead", harm, cycles=(300, 301), per_cycle=32, weights=(1.0, 0.6))


def brass():
    return _loop_of_cycles("brass", saw_partials(16, 1.0), cycles=(100, 101), per_cycle=64, weights=(1.0, 0.5))


def tom():
    rate = 32000
    n = _n(0.45, rate)
    t = np.arange(n) / rate
    f = 95 * (1 + 0.5 * np.exp(-t / 0.04))
    x = np.sin(2 * np.pi * np.cumsum(f) / rate) * attack_decay(n, 0.001, 0.16, rate)
    x += 0.1 * band(_rng("tom").standard_normal(n), 800, 4000, rate=rate) * decay(n, 0.01, rate)
    return _one_shot("tom", x, rate)


def _hold(attack, level, release, peak=64):
    """Attack to peak, settle at level and hold until note-off, then release."""
    return Envelope([(0, 0), (attack, peak), (attack + 8, level), (attack + 8 + release, 0)], sustain=2)


# Instrument numbers used by the tunes (1-based, as the patterns write them).
KICK, SNARE, HAT, OPEN_HAT, CRASH, BASS, PLUCK, KEYS, BELL, PAD, LEAD, BRASS, TOM = range(1, 14)


def build():
    """Returns (instruments, samples) in instrument-number order, one sample each."""
    table = [
        # sample,       envelope,                     fadeout, global volume
        (kick(),       None,                          64, 128),
        (snare(),      None,                          64, 120),
        (hat_closed(), None,                          64, 110),
        (hat_open(),   None,                          64, 80),
        (crash(),      None,                          32, 64),
        (bass(),       _hold(1, 48, 4),               64, 64),
        (pluck(),      None,                          48, 80),
        (keys(),       None,                          24, 96),
        (bell(),       None,                          32, 90),
        (pad(),        _hold(14, 44, 24),             12, 60),
        (lead(),       _hold(2, 52, 6),               32, 96),
        (brass(),      _hold(4, 50, 18),              24, 84),
        (tom(),        None,                          64, 110),
    ]
    samples, instruments = [], []
    for number, (sample, env, fadeout, gv) in enumerate(table, start=1):
        samples.append(sample)
        instruments.append(Instrument(sample.name, number, env, fadeout, gv))
    return instruments, samples
