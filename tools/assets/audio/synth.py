"""Small signal helpers shared by the effect and instrument generators (numpy only)."""
import wave

import numpy as np

RATE = 44100


def samples(seconds, rate=RATE):
    return int(round(seconds * rate))


def timeline(seconds, rate=RATE):
    return np.arange(samples(seconds, rate)) / rate


def decay(n, tau, rate=RATE):
    """Exponential decay with time constant tau seconds."""
    return np.exp(-np.arange(n) / (tau * rate))


def attack_decay(n, attack, tau, rate=RATE):
    env = decay(n, tau, rate)
    a = max(1, samples(attack, rate))
    env[:a] *= np.linspace(0.0, 1.0, a, endpoint=False) if a > 1 else 1.0
    return env


def fade(x, fade_in=0.0, fade_out=0.0, rate=RATE):
    x = x.copy()
    a, b = samples(fade_in, rate), samples(fade_out, rate)
    if a:
        x[:a] *= np.sin(np.linspace(0, np.pi / 2, a)) ** 2
    if b:
        x[-b:] *= np.cos(np.linspace(0, np.pi / 2, b)) ** 2
    return x


def tone(freq, n, rate=RATE, phase=0.0):
    """Sine of a fixed frequency or of a per-sample frequency array."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return np.sin(phase + 2 * np.pi * np.cumsum(f) / rate)


def glide(f0, f1, n, curve="exp"):
    """Per-sample frequency from f0 to f1."""
    if curve == "exp":
        return f0 * (f1 / f0) ** np.linspace(0, 1, n)
    return np.linspace(f0, f1, n)


def additive(freq, n, harmonics, rate=RATE):
    """Band-limited tone from a list of (harmonic number, amplitude)."""
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    phase = 2 * np.pi * np.cumsum(f) / rate
    out = np.zeros(n)
    for h, amp in harmonics:
        alias = h * f >= rate / 2  # drop partials that would fold back
        out += np.where(alias, 0.0, amp * np.sin(h * phase))
    return out


def saw_partials(count, rolloff=1.0):
    return [(h, 1.0 / h ** rolloff) for h in range(1, count + 1)]


def square_partials(count):
    return [(h, 1.0 / h) for h in range(1, count + 1, 2)]


def noise(n, rng):
    return rng.standard_normal(n)


def band(x, low=None, high=None, order=2, rate=RATE):
    """Smooth band-pass in the frequency domain (Butterworth-shaped magnitude, zero phase)."""
    n = len(x)
    size = 1 << (n - 1).bit_length()
    spectrum = np.fft.rfft(x, size)
    f = np.fft.rfftfreq(size, 1.0 / rate)
    gain = np.ones_like(f)
    if high is not None:
        gain /= np.sqrt(1 + (f / high) ** (2 * order))
    if low is not None:
        with np.errstate(divide="ignore"):
            gain /= np.sqrt(1 + (low / np.maximum(f, 1e-9)) ** (2 * order))
    return np.fft.irfft(spectrum * gain, size)[:n]


def one_pole_lowpass(x, cutoff, rate=RATE):
    """Causal smoothing, for envelopes that must not ring ahead of their onset."""
    a = np.exp(-2 * np.pi * cutoff / rate)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def soft_clip(x, drive=1.0):
    return np.tanh(drive * x) / np.tanh(drive)


def place(dst, src, at):
    """Mixes src into dst starting at sample index at (clipped to dst)."""
    end = min(len(dst), at + len(src))
    if end > at:
        dst[at:end] += src[: end - at]
    return dst


def normalise(x, peak):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def write_wav(path, x, rate=RATE):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())
