"""The game's rule tables, as shipped in resources/config.txt.

make_config.py turns this into the 2,756-byte little-endian file the game reads.
Edit the numbers here, never the binary.
"""

# Piece shapes: three rows of the 3x3 grid, top to bottom ("X" a block), and the tile index.
PIECES = [
    # rows                 tile
    (("...", ".X.", "..."), 0),   # 0 single block
    (("XX.", "XX.", "..."), 6),   # 1 square
    (("...", "XXX", "..."), 7),   # 2 bar
    ((".X.", "XXX", ".X."), 2),   # 3 plus
    (("XX.", ".XX", "..."), 3),   # 4 S
    ((".XX", "XX.", "..."), 3),   # 5 Z (mirror of 4)
    (("X..", "X..", "XX."), 1),   # 6 L
    (("..X", "..X", ".XX"), 1),   # 7 J (mirror of 6)
    ((".XX", ".X.", "XX."), 4),   # 8 long S
    (("XX.", ".X.", ".XX"), 4),   # 9 long Z (mirror of 8)
    (("XXX", ".X.", "..."), 5),   # 10 T
    (("XX.", "X..", "XX."), 8),   # 11 C
    ((".XX", "XX.", ".X."), 9),   # 12 F
]

TILE_COUNT = 10

# Kept in the file for compatibility; the game reads and ignores it.
RESERVED_BLOCK = [3, 10, 20, 2, 4, 4, 0, 8, 8, 10, 10, 0, 0, 6] + [0] * 9 + [1500]

SIXTY_RESERVED = 0

# 60 Seconds rows: a, b, c (unused by the rules), then one weight per piece kind.
SIXTY_ROWS = [
    (1, 0, 60, [2, 4, 2, 3, 3, 3, 3, 3, 2, 2, 4, 4, 2]),
]

# Arcade and Bombs Away levels: riseSeconds, linesTarget, weights per kind, linePoints.
LEVEL_ROWS = [
    (15, 12, [2, 4, 2, 0, 5, 5, 5, 5, 0, 0, 4, 0, 0], 1000),
    (12, 17, [3, 4, 2, 0, 4, 4, 4, 4, 0, 0, 4, 3, 0], 1500),
    (9, 20, [3, 4, 2, 2, 4, 4, 5, 5, 0, 0, 3, 2, 1], 2000),
    (7, 22, [2, 3, 2, 2, 4, 4, 4, 4, 3, 3, 4, 2, 0], 2500),
    (5, 22, [4, 3, 3, 3, 4, 4, 5, 5, 2, 2, 5, 3, 1], 3000),
    (5, 24, [6, 5, 4, 4, 5, 5, 3, 3, 3, 3, 4, 4, 0], 3500),
    (4, 26, [5, 4, 3, 3, 4, 4, 5, 5, 2, 2, 4, 4, 2], 4000),
    (3, 30, [5, 4, 3, 2, 3, 3, 5, 5, 2, 2, 4, 4, 4], 4500),
]

# World Trip cities: width, riseSeconds, linesTarget, weights per kind, linePoints.
TRIP_ROWS = [
    (10, 12, 22, [2, 2, 2, 0, 3, 3, 3, 3, 0, 0, 3, 0, 0], 1000),
    (11, 9, 23, [4, 4, 2, 2, 6, 6, 4, 4, 1, 1, 6, 4, 0], 1500),
    (9, 8, 26, [3, 4, 3, 4, 6, 6, 6, 6, 4, 4, 3, 2, 2], 2000),
    (12, 5, 26, [4, 2, 2, 3, 4, 4, 5, 5, 3, 3, 3, 3, 3], 2500),
    (10, 6, 28, [3, 1, 4, 6, 5, 5, 6, 6, 4, 4, 2, 2, 4], 3000),
    (11, 4, 27, [4, 3, 2, 3, 4, 4, 5, 5, 3, 3, 4, 4, 2], 3500),
    (9, 3, 22, [3, 3, 3, 4, 5, 5, 4, 4, 2, 2, 5, 3, 0], 4000),
    (10, 2, 21, [3, 3, 3, 3, 4, 4, 4, 4, 2, 2, 4, 3, 3], 4500),
    (10, 3, 25, [8, 4, 6, 4, 6, 6, 8, 8, 2, 2, 6, 4, 2], 5000),
    (12, 2, 20, [6, 5, 4, 2, 6, 6, 8, 8, 4, 4, 6, 4, 2], 6000),
]

# The trip block holds room for 20 weights per city and a zero tail, 485 integers in all.
TRIP_WEIGHT_SLOTS = 20
TRIP_BLOCK_INTS = 485
