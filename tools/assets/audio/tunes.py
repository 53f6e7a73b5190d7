"""The six tunes of the music module, one function each, returning their patterns in order.

Every pattern sets speed and tempo on its first row and cuts channels it does not play there,
because the game jumps between tunes at any moment and play may re-enter at any order.
"""
from instruments import (BASS, BELL, BRASS, CRASH, HAT, KEYS, KICK, LEAD, OPEN_HAT, PAD, PLUCK, SNARE,
                         TOM)
from it_writer import NOTE_OFF, effect
from score import (ARP_CH, BAR, BASS_CH, HARM_CH, HAT_CH, KICK_CH, LEAD_CH, PAD_CHS, PERC_CH, SNARE_CH,
                   Score, arpeggio, bass_line, harmony, pads, voice)

A_MINOR = [9, 11, 0, 2, 4, 5, 7]

# ---------------------------------------------------------------- in play: A minor, driving, 128 bpm
PLAY_SPEED, PLAY_TEMPO = 6, 128

PLAY_DRUMS = {
    #           kick                 snare                hats (closed)        open hats
    "intro":  ("x.......x.......", "................", "o.o.o.o.o.o.o.o.", "................"),
    "verse":  ("x.....x...x.....", "....x.......x...", "o.x.o.x.o.x.o.x.", "................"),
    "pre":    ("x...x...x...x...", "....x.......x...", "oxoxoxoxoxoxoxox", "................"),
    "chorus": ("x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.o.", "..x...x...x...x."),
    "break":  ("................", "................", "o...o...o...o...", "................"),
    "build":  ("x.......x.......", "....o.......o...", "o.o.o.o.o.o.o.o.", "................"),
}

PLAY_BASS = {
    "intro": "R.......R...O...",
    "verse": "R..R..O.R..R.FR.",
    "pre": "R.R.R.R.R.R.R.A.",
    "chorus": "R.O.R.O.R.O.F.O.",
    "break": "R...............",
    "build": "R.......F...O...",
}

# Lead melodies, four bars each (rows: 16 a bar).
VERSE_1 = "A4/4 C5/2 E5/2 D5/4 C5/4  A4/4 C5/2 F5/2 E5/4 C5/4  G4/4 C5/2 E5/2 G5/4 E5/2 D5/2  D5/6 B4/2 G4/6 ^/2"
VERSE_2 = "A4/4 C5/2 E5/2 A5/4 G5/2 E5/2  F5/4 E5/2 C5/2 A4/6 ^/2  B4/4 D5/2 G5/2 F5/4 D5/4  E5/4 G#4/4 B4/4 E5/2 ^/2"
PRE = "D5/2 F5/2 A5/4 G5/2 F5/2 E5/4  E5/2 C5/2 A4/4 B4/2 C5/2 E5/4  F5/2 A5/2 C6/4 A5/2 F5/2 C5/4  B4/4 G#4/4 E4/4 ^/4"
CHORUS_1 = "C6/4 A5/4 F5/2 G5/2 A5/4  B5/4 G5/4 D5/2 E5/2 G5/4  E5/2 G5/2 B5/4 A5/2 G5/2 E5/4  A5/8 E5/4 C5/2 ^/2"
CHORUS_2 = "C6/4 A5/4 F5/2 G5/2 A5/4  D6/4 B5/4 G5/2 A5/2 B5/4  G#5/4 E5/4 B5/4 G#5/4  A5/12 ^/4"
VERSE_3 = "E5/3 E5/3 D5/2 C5/4 A4/4  B4/3 B4/3 C5/2 D5/4 E5/4  F5/3 E5/3 D5/2 C5/4 A4/4  G4/3 A4/3 C5/2 E5/6 ^/2"
VERSE_4 = "F5/3 F5/3 E5/2 D5/4 A4/4  C5/3 C5/3 B4/2 A4/4 E5/4  D5/3 F5/3 A#5/2 A5/4 F5/4  G#5/4 B5/4 E5/6 ^/2"
BRIDGE_1 = "E5/8 G5/8  D5/8 B4/8  C5/8 E5/8  B4/14 ^/2"
BRIDGE_2 = "A4/4 C5/4 F5/4 A5/4  G5/4 E5/4 C5/4 E5/4  F5/4 A5/4 D6/4 A5/4  B5/2 G#5/2 E5/2 B4/2 G#4/2 B4/2 E5/2 G#5/2"
OUTRO = "A5/4 G5/2 E5/2 C5/4 E5/4  F5/4 E5/2 C5/2 A4/6 ^/2  G4/2 B4/2 D5/2 G5/2 F5/4 D5/4  E5/4 D5/2 B4/2 G#4/6 ^/2"


def _play_pattern(chords, style, lead=None, lead_vol=46, harmony_line=False, crash=False, fill=None,
                  arp=None, arp_ins=PLUCK, arp_vol=30, pad_vol=30, solo=False):
    p = Score(64, PLAY_SPEED, PLAY_TEMPO)
    kick, snare, hats, opens = PLAY_DRUMS[style]
    for bar in range(4):
        p.drums(KICK_CH, KICK, kick, bar * BAR, loud=60)
        if not (fill and bar == 3):
            p.drums(SNARE_CH, SNARE, snare, bar * BAR, loud=50, soft=28)
        p.drums(HAT_CH, HAT, hats, bar * BAR, loud=52, soft=32)
        p.drums(PERC_CH, OPEN_HAT, opens, bar * BAR, loud=34)
    if fill == "snare":
        p.drums(SNARE_CH, SNARE, "....x.....o.xoxx", 3 * BAR, loud=50, soft=30)
    elif fill == "toms":
        p.drums(SNARE_CH, SNARE, "....x...........", 3 * BAR, loud=50)
        p.line(PERC_CH, TOM, "r/8 A3/2 G3/2 E3/2 C3/2", 3 * BAR, vol=50, expect=16)
    elif fill == "roll":
        p.drums(SNARE_CH, SNARE, "o.o.o.o.oooooooo", 3 * BAR, soft=26)
        for i, v in enumerate(range(24, 56, 4)):
            p.cell(3 * BAR + 8 + i, SNARE_CH).volume = v
    if crash:
        p.hit(PERC_CH, 0, 60, CRASH, 44)
    bass_line(p, BASS, chords, PLAY_BASS[style], octave=2, vol=54)
    pads(p, PAD, chords, vol=pad_vol, low=55)
    if arp:
        arpeggio(p, ARP_CH, arp_ins, chords, arp[0], step_rows=arp[1], low=64, vol=arp_vol, accent=6)
    if lead:
        p.line(LEAD_CH, PLUCK if solo else LEAD, lead, vol=lead_vol, expect=64)
        if harmony_line:
            p.line(HARM_CH, LEAD, harmony(lead, -2, A_MINOR), vol=lead_vol - 14, expect=64)
    return p


def play():
    up8 = ([0, 1, 2, 1], 2)
    walk = ([0, 1, 2, 3, 2, 1, 2, 1], 2)
    run16 = ([0, 1, 2, 3, 4, 3, 2, 1], 1)
    pats = [
        _play_pattern(["Am", "F", "C", "G"], "intro", arp=walk, arp_vol=34, crash=True),
        _play_pattern(["Am", "F", "C", "G"], "verse", VERSE_1, arp=up8, crash=True),
        _play_pattern(["Am", "F", "G", "E"], "verse", VERSE_2, arp=up8, fill="snare"),
        _play_pattern(["Dm", "Am", "F", "E"], "pre", PRE, arp=walk, fill="roll"),
        _play_pattern(["F", "G", "Em", "Am"], "chorus", CHORUS_1, arp=run16, arp_vol=24, pad_vol=36,
                      crash=True, lead_vol=50),
        _play_pattern(["F", "G", "E", "Am"], "chorus", CHORUS_2, arp=run16, arp_vol=24, pad_vol=36,
                      fill="toms", lead_vol=50),
        _play_pattern(["Am", "Em", "F", "C"], "verse", VERSE_3, arp=up8, crash=True),
        _play_pattern(["Dm", "Am", "Bb", "E"], "verse", VERSE_4, arp=walk, fill="snare"),
        _play_pattern(["C", "G", "Am", "Em"], "break", BRIDGE_1, arp=([0, 2, 4, 2], 4), arp_ins=KEYS,
                      arp_vol=40, pad_vol=40, crash=True),
        _play_pattern(["F", "C", "Dm", "E"], "build", BRIDGE_2, arp=([0, 2, 4, 2], 2), arp_ins=KEYS,
                      arp_vol=36, pad_vol=38, fill="roll"),
        _play_pattern(["F", "G", "Em", "Am"], "chorus", CHORUS_1, arp=run16, arp_vol=24, pad_vol=36,
                      crash=True, harmony_line=True, lead_vol=50),
        _play_pattern(["F", "G", "E", "Am"], "chorus", CHORUS_2, arp=run16, arp_vol=24, pad_vol=36,
                      fill="toms", harmony_line=True, lead_vol=50),
        _play_pattern(["Am", "F", "C", "G"], "verse", None, arp=up8, crash=True),
        _play_pattern(["Am", "F", "G", "E"], "pre", OUTRO, arp=walk, fill="roll"),
    ]
    # The solo pattern: a plucked run over the verse chords.
    arpeggio(pats[12], LEAD_CH, PLUCK, ["Am", "F", "C", "G"], [0, 1, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 6, 5, 4, 2],
             step_rows=1, low=69, vol=38, accent=8)
    pats[-1].jump(0)
    return pats


# ------------------------------------------------ high scores: F major, warm and swinging, 112 bpm
HS_SPEED, HS_TEMPO = 6, 112

HS_MELODY = [
    "A5/6 G5/2 F5/4 C5/4  D5/6 E5/2 F5/4 A5/4  G5/6 F5/2 D5/4 A#4/4  C5/12 r/4",
    "A5/4 C6/4 A5/4 F5/4  E5/4 G5/4 E5/4 C5/4  D5/6 F5/2 A#5/4 A5/4  G5/12 r/4",
    "A5/6 G5/2 F5/4 C5/4  D5/6 E5/2 F5/4 A5/4  G5/6 F5/2 D5/4 E5/4  F5/12 r/4",
    "F5/4 A5/4 D6/4 C6/4  C6/6 A#5/2 A5/4 E5/4  D5/4 F5/4 A#5/4 A5/4  A5/12 r/4",
    "G5/4 A#5/4 D6/4 C6/4  C6/4 A#5/4 G5/4 E5/4  F5/4 A5/4 C6/4 A5/4  G5/8 E5/4 C5/4",
]
HS_CHORDS = [
    ["Fmaj7", "Dm7", "Gm7", "C7"],
    ["Fmaj7", "Am7", "Bbmaj7", "C7"],
    ["Fmaj7", "Dm7", "Gm7", "C7"],
    ["Dm7", "Am7", "Bbmaj7", "Fmaj7"],
    ["Gm7", "C7", "Fmaj7", "C7"],
]


def _swing(p, ch, rows):
    """Delays the off-beat eighths by two ticks of six: a light shuffle."""
    for row in rows:
        c = p.cells.get((row, ch))
        if c is not None and c.note is not None and row % 4 == 2:
            c.command = effect("S", 0xD2)


def high_scores():
    pats = []
    for i, (melody, chords) in enumerate(zip(HS_MELODY, HS_CHORDS)):
        p = Score(64, HS_SPEED, HS_TEMPO)
        for bar in range(4):
            p.drums(KICK_CH, KICK, "x.......x.....o.", bar * BAR, loud=48, soft=30)
            p.drums(SNARE_CH, SNARE, "....o.......o...", bar * BAR, soft=24)
            p.drums(HAT_CH, HAT, "x.o.x.o.x.o.x.o.", bar * BAR, loud=36, soft=22)
        _swing(p, HAT_CH, range(64))
        if i in (0, 3):
            p.hit(PERC_CH, 0, 60, CRASH, 36)
        bass_line(p, BASS, chords, "R...T...F...A...", octave=2, vol=50)
        # Comping on the keys: a chord on the beat and one pushed ahead of beat three.
        prev = None
        for bar, name in enumerate(chords):
            notes = voice(name, 57, prev)
            prev = notes
            for ch, n in zip(PAD_CHS, notes):
                p.hit(ch, bar * BAR, n, KEYS, 26)
                p.hit(ch, bar * BAR + 6, n, KEYS, 21)
        p.line(LEAD_CH, BELL, melody, vol=48, expect=64)
        p.line(HARM_CH, KEYS, melody, vol=20, transpose=-12, expect=64)
        pats.append(p)
    pats[-1].jump(14)
    return pats


# ------------------------------------------------ title and menus: D major, dreamy, 100 bpm
TITLE_SPEED, TITLE_TEMPO = 6, 100

TITLE_CHORDS = [
    ["Dmaj7", "Bm7", "Gmaj7", "Asus4", "Dmaj7", "Bm7", "Em7", "A"],
    ["Gmaj7", "F#m7", "Em7", "Dmaj7", "Gmaj7", "F#m7", "Em7", "A7"],
    ["Bm7", "Gmaj7", "Dmaj7", "A", "Bm7", "Gmaj7", "Em7", "Asus4"],
]
TITLE_MELODY = [
    "r/64  F#5/8 E5/4 D5/4  D5/8 C#5/4 B4/4  B4/8 A4/4 G4/4  A4/14 ^/2",
    "B5/8 A5/4 G5/4  A5/8 F#5/8  G5/6 F#5/2 E5/4 D5/4  F#5/14 ^/2  "
    "B5/8 A5/4 G5/4  A5/8 C#6/8  B5/6 A5/2 G5/4 E5/4  E5/14 ^/2",
    "F#5/6 E5/2 D5/8  D5/6 C#5/2 B4/8  A4/4 D5/4 F#5/4 A5/4  A5/14 ^/2  "
    "F#5/6 E5/2 D5/8  D5/6 E5/2 F#5/8  G5/4 F#5/4 E5/4 D5/4  E5/14 ^/2",
]


def title():
    pats = []
    for i, (chords, melody) in enumerate(zip(TITLE_CHORDS, TITLE_MELODY)):
        rows = BAR * len(chords)
        p = Score(rows, TITLE_SPEED, TITLE_TEMPO)
        pads(p, PAD, chords, vol=38, low=54)
        arpeggio(p, ARP_CH, BELL, chords, [0, 1, 2, 4, 3, 2, 1, 2], step_rows=2, low=66, vol=24, accent=6)
        bass_line(p, BASS, chords, "R.......F.......", octave=2, vol=44)
        p.line(LEAD_CH, KEYS, melody, vol=56, expect=rows)
        if i > 0:
            for bar in range(len(chords)):
                p.drums(KICK_CH, KICK, "x.........x.....", bar * BAR, loud=40)
                p.drums(SNARE_CH, SNARE, "........o.......", bar * BAR, soft=20)
                p.drums(HAT_CH, HAT, "o.o.o.o.o.o.o.o.", bar * BAR, soft=18)
        p.hit(PERC_CH, 0, 60, CRASH, 26 if i else 20)
        pats.append(p)
    pats[-1].jump(19)
    return pats


# ------------------------------------------------ jingles
def silence(order, speed, tempo):
    """Parks the music: nothing sounds and the pattern jumps to itself."""
    p = Score(64, speed, tempo)
    p.jump(order)
    return p


def level_complete():
    """A bright fanfare in C major, over in about two seconds."""
    speed, tempo = 3, 150  # 20 rows a second
    p = Score(56, speed, tempo)
    for i, v in enumerate(range(20, 52, 4)):  # snare roll up to the big chord
        p.hit(SNARE_CH, i, 60, SNARE, v)
    p.hit(KICK_CH, 8, 60, KICK, 60)
    p.hit(PERC_CH, 8, 60, CRASH, 50)
    p.line(ARP_CH, BELL, "C5/2 E5/2 G5/2 C6/2 E6/2 G6/2 C7/8", vol=40)
    p.line(LEAD_CH, BRASS, "G4/2 C5/2 E5/4 G5/32 ^/16", vol=54, expect=56)
    for ch, n in zip(PAD_CHS, ("C4", "E4", "G4")):
        p.line(ch, BRASS, "r/8 %s/32 ^/16" % n, vol=40, expect=56)
    p.line(BASS_CH, BASS, "r/8 C2/32 ^/16", vol=54, expect=56)
    p.line(HARM_CH, BRASS, "r/8 C5/2 r/2 C5/28 ^/16", vol=36, expect=56)
    return [p, silence(23, speed, tempo)]


def game_over():
    """A slow, drooping phrase in C minor."""
    speed, tempo = 3, 125  # about 17 rows a second
    p = Score(44, speed, tempo)
    p.line(LEAD_CH, BRASS, "D#5/6 D5/6 C#5/6 C5/20 ^/6", vol=52, expect=44)
    p.line(PERC_CH, TOM, "G3/6 F#3/6 F3/6 C3/26", vol=46, expect=44)
    for ch, n in zip(PAD_CHS, ("C4", "D#4", "G4")):
        p.line(ch, PAD, "r/18 %s/20 ^/6" % n, vol=34, expect=44)
    p.line(BASS_CH, BASS, "r/18 C2/20 ^/6", vol=50, expect=44)
    p.hit(KICK_CH, 18, 60, KICK, 44)
    return [p, silence(25, speed, tempo)]


# ------------------------------------------------ danger: E phrygian, urgent, 180 bpm
DANGER_SPEED, DANGER_TEMPO = 4, 120  # 12 rows a second against 8.5 in play

DANGER_CHORDS = [["Em", "Em", "F", "Em"], ["Em", "Em", "F", "G"], ["Em", "F", "Em", "F"], ["C", "B", "C", "B"]]
DANGER_LEAD = [
    None,
    "E5/4 F5/4 G5/4 B5/4  A5/8 G5/4 F5/4  E5/4 F5/4 G5/4 B5/4  C6/8 B5/8",
    "E6/2 D6/2 C6/2 B5/2 C6/2 B5/2 A5/2 G5/2  F5/4 G5/4 A5/4 G5/4  "
    "E6/2 D6/2 C6/2 B5/2 C6/2 B5/2 A5/2 G5/2  F5/8 E5/8",
    "G5/4 E5/4 C5/4 E5/4  F#5/4 D#5/4 B4/4 D#5/4  G5/4 E5/4 C5/4 E5/4  F#5/8 B5/8",
]


def danger():
    pats = []
    for i, (chords, lead) in enumerate(zip(DANGER_CHORDS, DANGER_LEAD)):
        p = Score(64, DANGER_SPEED, DANGER_TEMPO)
        for bar in range(4):
            p.drums(KICK_CH, KICK, "x..x..x.x..x..x.", bar * BAR, loud=58)
            p.drums(SNARE_CH, SNARE, "....x.......x...", bar * BAR, loud=50)
            p.drums(HAT_CH, HAT, "xoxoxoxoxoxoxoxo", bar * BAR, loud=40, soft=24)
        p.drums(SNARE_CH, SNARE, "....x...oooooooo", 3 * BAR, loud=50, soft=34)
        p.hit(PERC_CH, 0, 60, CRASH, 40)
        bass_line(p, BASS, chords, "RRORRRORRRORRORO", octave=2, vol=50)
        pads(p, BRASS, chords, vol=24, low=52, hold=12)
        # The alarm: two bells a semitone apart.
        p.line(ARP_CH, BELL, "B5/2 C6/2 " * 16, vol=30 if lead else 40, expect=64)
        if lead:
            p.line(LEAD_CH, LEAD, lead, vol=46, expect=64)
        pats.append(p)
    pats[-1].jump(26)
    return pats
