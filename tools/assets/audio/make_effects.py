"""Writes the twelve effects as resources/sfx/<name>.ogg (Ogg Vorbis, mono, 44,100 Hz)."""
import os
import subprocess
import sys
import tempfile

from effects import EFFECTS
from synth import write_wav


def encode(wav, ogg):
    # A fixed stream serial keeps the output byte-identical from run to run.
    subprocess.run(["oggenc", "--quiet", "-q", "5", "--serial", "20240601", "--discard-comments",
                    "-o", ogg, wav], check=True)


def main(out_dir, names):
    with tempfile.TemporaryDirectory() as tmp:
        for name in names or EFFECTS:
            x = EFFECTS[name]()
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, x)
            ogg = os.path.join(out_dir, name + ".ogg")
            encode(wav, ogg)
            print("%-11s %6.3f s %7d bytes" % (name, len(x) / 44100.0, os.path.getsize(ogg)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
