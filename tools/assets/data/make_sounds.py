"""Writes resources/sounds.txt, the sound list (entry 0 is the music), with CR LF line ends."""
import sys

SOUNDS = [
    r"resources\sfx\shakestack.it",
    r"resources\sfx\placepiece.ogg",
    r"resources\sfx\fall.ogg",
    r"resources\sfx\select.ogg",
    r"resources\sfx\type.ogg",
    r"resources\sfx\rotate.ogg",
    r"resources\sfx\moveup.ogg",
    r"resources\sfx\combo.ogg",
    r"resources\sfx\start.ogg",
    r"resources\sfx\plane.ogg",
    r"resources\sfx\landslide.ogg",
    r"resources\sfx\exp.ogg",
    r"resources\sfx\countup.ogg",
]

if __name__ == "__main__":
    data = "".join(path + "\r\n" for path in SOUNDS).encode("ascii")
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (sys.argv[1], len(data)))
