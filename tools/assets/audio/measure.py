"""Listen-check without ears: plays the music module through libopenmpt and prints what the
game relies on (where each tune's section runs, how long the in-play tune lasts before it
repeats, each tune's rows per second, peak and loudness), then decodes every effect and prints
its length, peak and level at its ends.

usage: measure.py [--wav DIR]   (also writes each tune's first 20 s as WAV into DIR)
"""
import ctypes
import io
import os
import subprocess
import sys
import wave

import numpy as np

from effects import EFFECTS

HERE = os.path.dirname(os.path.abspath(__file__))
SFX = os.path.normpath(os.path.join(HERE, "..", "..", "..", "resources", "sfx"))
CUES = [("in play", 0, 13), ("high scores", 14, 18), ("title", 19, 21), ("level complete", 22, 23),
        ("game over", 24, 25), ("danger", 26, 29)]

lib = ctypes.CDLL("libopenmpt.so.0")
lib.openmpt_module_create_from_memory2.restype = ctypes.c_void_p
lib.openmpt_module_create_from_memory2.argtypes = [ctypes.c_void_p, ctypes.c_size_t] + [ctypes.c_void_p] * 7
for name in ("set_repeat_count", "get_current_order", "get_current_row", "get_num_orders",
             "get_current_speed", "get_current_tempo"):
    f = getattr(lib, "openmpt_module_" + name)
    f.argtypes = [ctypes.c_void_p] + ([ctypes.c_int32] if name == "set_repeat_count" else [])
    f.restype = ctypes.c_int32
lib.openmpt_module_set_position_order_row.argtypes = [ctypes.c_void_p, ctypes.c_int32, ctypes.c_int32]
lib.openmpt_module_set_position_order_row.restype = ctypes.c_double
lib.openmpt_module_read_float_stereo.argtypes = [ctypes.c_void_p, ctypes.c_int32, ctypes.c_size_t,
                                                  ctypes.c_void_p, ctypes.c_void_p]
lib.openmpt_module_read_float_stereo.restype = ctypes.c_size_t
lib.openmpt_module_destroy.argtypes = [ctypes.c_void_p]


class Player:
    def __init__(self, data, order, rate):
        self._buf = ctypes.create_string_buffer(data, len(data))
        self.mod = lib.openmpt_module_create_from_memory2(self._buf, len(data), *([None] * 7))
        if not self.mod:
            raise RuntimeError("libopenmpt rejected the module")
        lib.openmpt_module_set_repeat_count(self.mod, -1)
        lib.openmpt_module_set_position_order_row(self.mod, order, 0)
        self.rate = rate

    def orders(self):
        return lib.openmpt_module_get_num_orders(self.mod)

    def render(self, seconds, chunk=0.02):
        """Stereo samples plus the (order, row) at the end of every chunk."""
        n = int(self.rate * chunk)
        left, right = (ctypes.c_float * n)(), (ctypes.c_float * n)()
        out, trace = [], []
        for _ in range(int(seconds / chunk)):
            got = lib.openmpt_module_read_float_stereo(self.mod, self.rate, n, left, right)
            out.append(np.stack([np.frombuffer(left, np.float32)[:got], np.frombuffer(right, np.float32)[:got]], 1))
            trace.append((lib.openmpt_module_get_current_order(self.mod), lib.openmpt_module_get_current_row(self.mod)))
            if got < n:
                break
        return np.concatenate(out), trace

    def __del__(self):
        lib.openmpt_module_destroy(self.mod)


def rows_per_second(trace, chunk):
    positions = []
    for pos in trace:
        if not positions or positions[-1] != pos:
            positions.append(pos)
    return (len(positions) - 1) / (len(trace) * chunk)


def main(path, wav_dir):
    data = open(path, "rb").read()
    rate, chunk = 22050, 0.005
    print("module %s: %d bytes, %d orders" % (path, len(data), Player(data, 0, rate).orders()))
    tempo = {}
    for name, first, last in CUES:
        pcm, trace = Player(data, first, rate).render(130, chunk)
        seen = sorted({o for o, _ in trace})
        inside = all(first <= o <= last for o in seen)
        tempo[name] = rows_per_second(trace[: int(8 / chunk)], chunk)
        peak = float(np.max(np.abs(pcm)))
        head = pcm[: rate * 10]
        rms = float(np.sqrt(np.mean(head ** 2)))
        quiet_from = None
        if name in ("level complete", "game over"):
            level = np.sqrt(np.mean(pcm[: rate * 10].reshape(-1, rate // 50, 2) ** 2, axis=(1, 2)))
            loud = np.nonzero(level > 10 ** (-60 / 20))[0]
            quiet_from = (loud[-1] + 1) / 50.0 if len(loud) else 0.0
        # The first time playback comes back to the tune's first order after having left it.
        repeat = None
        left = False
        for i, (o, _) in enumerate(trace):
            if o != first:
                left = True
            elif left:
                repeat = i * chunk
                break
        print("%-15s orders %-10s seen %-14s inside %-5s rows/s %5.2f  peak %.3f  rms(10 s) %.3f%s%s" % (
            name, "%d-%d" % (first, last), "%d-%d" % (seen[0], seen[-1]), inside, tempo[name], peak, rms,
            "  repeats after %.1f s" % repeat if repeat else "",
            "  silent after %.2f s" % quiet_from if quiet_from is not None else ""))
        if wav_dir:
            write_wav(os.path.join(wav_dir, name.replace(" ", "_") + ".wav"), pcm[: rate * 20], rate)
    print("danger tempo / in-play tempo = %.2f" % (tempo["danger"] / tempo["in play"]))


def effects():
    print("effect       seconds  rate   peak   first/last 5 ms rms")
    for name in EFFECTS:
        path = os.path.join(SFX, name + ".ogg")
        wav = subprocess.run(["oggdec", "--quiet", "-o", "-", path], check=True, capture_output=True).stdout
        with wave.open(io.BytesIO(wav)) as w:
            rate = w.getframerate()
            x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(float) / 32768
        edge = rate // 200
        print("%-11s %7.3f %6d  %.3f  %.4f / %.4f" % (name, len(x) / rate, rate, np.max(np.abs(x)),
              np.sqrt(np.mean(x[:edge] ** 2)), np.sqrt(np.mean(x[-edge:] ** 2))))


def write_wav(path, pcm, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(np.clip(np.round(pcm * 32767), -32768, 32767).astype("<i2").tobytes())


if __name__ == "__main__":
    args = sys.argv[1:]
    wav = None
    if "--wav" in args:
        i = args.index("--wav")
        wav = args[i + 1]
        del args[i:i + 2]
    main(os.path.join(SFX, "shakestack.it"), wav)
    effects()
