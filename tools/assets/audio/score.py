"""Writing music into patterns: note names, chords, and a few players (drums, bass, pads, arpeggios).

Rows are sixteenth notes: 4 rows a beat, 16 rows a bar.
"""
import re

from it_writer import NOTE_CUT, NOTE_OFF, Pattern, effect

BAR = 16

# Channels shared by all tunes.
SPEED_CH, TEMPO_CH, KICK_CH, SNARE_CH, HAT_CH, PERC_CH, BASS_CH = range(7)
PAD_CHS = (7, 8, 9)
LEAD_CH, ARP_CH, HARM_CH = 10, 11, 12
CHANNELS = 13
CONTROL_CHS = (SPEED_CH, TEMPO_CH)

_PITCH = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
_NOTE = re.compile(r"^([A-G])(#|b)?(-?\d)$")


def note(name):
    """'C4' is middle C (module note 60); sharps '#', flats 'b'."""
    m = _NOTE.match(name)
    if not m:
        raise ValueError("bad note %r" % name)
    pc = _PITCH[m.group(1)] + {"#": 1, "b": -1, None: 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + pc


_QUALITY = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7), "sus2": (0, 2, 7), "dim": (0, 3, 6), "add9": (0, 4, 7, 14), "m9": (0, 3, 7, 10, 14),
    "6": (0, 4, 7, 9), "aug": (0, 4, 8),
}
_CHORD = re.compile(r"^([A-G])(#|b)?([a-z0-9]*)(?:/([A-G])(#|b)?)?$")


def chord(name):
    """('Am' ->) root pitch class, intervals, bass pitch class (slash chords: 'C/E')."""
    m = _CHORD.match(name)
    if not m or m.group(3) not in _QUALITY:
        raise ValueError("bad chord %r" % name)
    root = (_PITCH[m.group(1)] + {"#": 1, "b": -1, None: 0}[m.group(2)]) % 12
    bass = root
    if m.group(4):
        bass = (_PITCH[m.group(4)] + {"#": 1, "b": -1, None: 0}[m.group(5)]) % 12
    return root, _QUALITY[m.group(3)], bass


def parse_line(text, default_len=2):
    """'A4/4 C5 r/2 ^ E5/6@40' -> [(row, note, volume or None)]; r rests, ^ note-off, = cut."""
    events, row = [], 0
    for token in text.split():
        vol = None
        if "@" in token:
            token, v = token.split("@")
            vol = int(v)
        length = default_len
        if "/" in token:
            token, l = token.split("/")
            length = int(l)
        if token == "r":
            pass
        elif token == "^":
            events.append((row, NOTE_OFF, None))
        elif token == "=":
            events.append((row, NOTE_CUT, None))
        else:
            events.append((row, note(token), vol))
        row += length
    return events, row


class Score(Pattern):
    """A pattern with helpers for writing parts into it."""

    def __init__(self, rows=64, speed=None, tempo=None):
        super().__init__(rows)
        if speed:
            self.cell(0, SPEED_CH).command = effect("A", speed)
        if tempo:
            self.cell(0, TEMPO_CH).command = effect("T", tempo)

    def hit(self, ch, row, n, ins, vol=None):
        c = self.cell(row, ch)
        c.note = n
        c.instrument = None if n in (NOTE_OFF, NOTE_CUT) else ins
        c.volume = vol

    def line(self, ch, ins, text, start=0, vol=None, transpose=0, default_len=2, expect=None):
        events, length = parse_line(text, default_len)
        if expect is not None and length != expect:
            raise ValueError("line on channel %d lasts %d rows, not %d: %s" % (ch, length, expect, text))
        for row, n, v in events:
            if n < 120:
                n += transpose
            self.hit(ch, start + row, n, ins, v if v is not None else vol)
        return length

    def drums(self, ch, ins, text, start=0, loud=56, soft=30):
        """One character a row: x loud, o soft, . nothing."""
        text = text.replace(" ", "")
        for i, c in enumerate(text):
            if c in "xo":
                self.hit(ch, start + i, 60, ins, loud if c == "x" else soft)
        return len(text)

    def jump(self, order):
        self.cell(self.rows - 1, SPEED_CH).command = effect("B", order)

    def cut_silent_channels(self):
        """Channels not starting a note on row 0 are cut, so a jump into this pattern never
        carries over notes of another tune."""
        for ch in range(CHANNELS):
            if ch in CONTROL_CHS:
                continue
            c = self.cells.get((0, ch))
            if c is None or c.note is None:
                self.cell(0, ch).note = NOTE_CUT


def voice(name, low=55, prev=None, size=3):
    """Close voicing of a chord at or above `low`, nearest to the previous voicing."""
    root, intervals, _ = chord(name)
    if len(intervals) > size:
        # Keep what gives the colour: root, third and the topmost extension.
        intervals = (intervals[0], intervals[1], intervals[-1])
    pcs = [(root + i) % 12 for i in intervals]
    best, best_cost = None, None
    for inversion in range(len(pcs)):
        order = pcs[inversion:] + pcs[:inversion]
        notes, n = [], low - 1
        for pc in order:
            n += 1
            while n % 12 != pc:
                n += 1
            notes.append(n)
        for shift in (0, 12):
            cand = [x + shift for x in notes]
            cost = sum(abs(a - b) for a, b in zip(cand, prev)) if prev else abs(cand[0] - low)
            if best_cost is None or cost < best_cost:
                best, best_cost = cand, cost
    return best


def pads(p, ins, chords, vol=40, low=55, rows_each=BAR, start=0, hold=None):
    """Sustained chords on the pad channels, one chord per rows_each rows."""
    prev = None
    for i, name in enumerate(chords):
        notes = voice(name, low, prev, size=len(PAD_CHS))
        prev = notes
        row = start + i * rows_each
        for ch, n in zip(PAD_CHS, notes):
            p.hit(ch, row, n, ins, vol)
            if hold is not None and hold < rows_each:
                p.hit(ch, row + hold, NOTE_OFF, ins)


def bass_line(p, ins, chords, template, octave=2, vol=56, start=0, rows_each=BAR):
    """template: one character a row. R root, O octave up, F fifth, T third, S seventh,
    L fifth below, A a half-step below the next chord's root, ^ off, . nothing."""
    template = template.replace(" ", "")
    for i, name in enumerate(chords):
        root, intervals, bass_pc = chord(name)
        base = 12 * (octave + 1) + bass_pc
        nxt = chord(chords[(i + 1) % len(chords)])
        next_base = 12 * (octave + 1) + nxt[2]
        if next_base - base > 6:
            next_base -= 12
        elif base - next_base > 6:
            next_base += 12
        third = base + (intervals[1] if bass_pc == root else 0)
        offsets = {"R": base, "O": base + 12, "F": base + 7, "T": third,
                   "S": base + (intervals[3] if len(intervals) > 3 else 10), "L": base - 5,
                   "A": next_base - 1}
        tpl = template[(i * rows_each) % len(template):][:rows_each] if len(template) > rows_each else template
        for j, c in enumerate(tpl[:rows_each]):
            row = start + i * rows_each + j
            if c in offsets:
                p.hit(BASS_CH, row, offsets[c], ins, vol)
            elif c == "^":
                p.hit(BASS_CH, row, NOTE_OFF, ins)


def arpeggio(p, ch, ins, chords, steps, step_rows=2, low=60, vol=36, start=0, rows_each=BAR, accent=None):
    """Walks each chord's voicing by index list `steps` (indexes past the top climb an octave)."""
    prev = None
    for i, name in enumerate(chords):
        notes = voice(name, low, prev, size=3)
        prev = notes
        for k in range(rows_each // step_rows):
            idx = steps[k % len(steps)]
            if idx is None:
                continue
            n = notes[idx % 3] + 12 * (idx // 3)
            v = vol + (accent if accent and k % 4 == 0 else 0)
            p.hit(ch, start + i * rows_each + k * step_rows, n, ins, v)


def harmony(text, steps, scale):
    """The same line moved `steps` degrees along `scale` (pitch classes), keeping rhythm:
    a parallel third below is harmony(text, -2, A_MINOR)."""
    out = []
    for token in text.split():
        head, sep, tail = token.partition("/")
        name, at, vol = head.partition("@")
        if name in ("r", "^", "="):
            out.append(token)
            continue
        n = note(name)
        pcs = sorted(scale)
        pc = n % 12
        if pc not in pcs:  # a chromatic note follows the degree just below it
            pc = max([p for p in pcs if p < pc] or [pcs[-1]])
            n -= (n % 12 - pc) % 12
        degree = pcs.index(pc)
        octave = n // 12
        degree += steps
        octave += degree // len(pcs)
        degree %= len(pcs)
        n2 = octave * 12 + pcs[degree]
        out.append(_name(n2) + (at + vol if at else "") + (sep + tail if sep else ""))
    return " ".join(out)


_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def _name(n):
    return "%s%d" % (_NAMES[n % 12], n // 12 - 1)
