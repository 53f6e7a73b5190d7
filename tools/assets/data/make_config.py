"""Writes resources/config.txt from config_table.py (binary despite the name)."""
import struct
import sys

import config_table as t


def int32s(values):
    return struct.pack("<%di" % len(values), *values)


def piece_bytes(rows, tile):
    cells = [1 if ch == "X" else 0 for row in rows for ch in row]
    if len(cells) != 9 or not 0 <= tile < t.TILE_COUNT:
        raise ValueError("bad piece %r tile %d" % (rows, tile))
    return bytes(cells + [tile])


def build():
    kinds = len(t.PIECES)
    out = bytearray([kinds, t.TILE_COUNT])
    for rows, tile in t.PIECES:
        out += piece_bytes(rows, tile)
    if len(t.RESERVED_BLOCK) != 24:
        raise ValueError("reserved block must hold 24 integers")
    out += int32s(t.RESERVED_BLOCK)

    out += int32s([len(t.SIXTY_ROWS), t.SIXTY_RESERVED])
    for a, b, c, weights in t.SIXTY_ROWS:
        assert len(weights) == kinds
        out += int32s([a, b, c] + weights)

    out += int32s([len(t.LEVEL_ROWS)])
    for rise, lines, weights, points in t.LEVEL_ROWS:
        assert len(weights) == kinds
        out += int32s([rise, lines] + weights + [points])

    # The trip block is stored column by column, weights padded to their 20-integer slots.
    trip = [row[0] for row in t.TRIP_ROWS]
    trip += [row[1] for row in t.TRIP_ROWS]
    trip += [row[2] for row in t.TRIP_ROWS]
    for row in t.TRIP_ROWS:
        assert len(row[3]) == kinds
        trip += row[3] + [0] * (t.TRIP_WEIGHT_SLOTS - kinds)
    trip += [row[4] for row in t.TRIP_ROWS]
    trip += [0] * (t.TRIP_BLOCK_INTS - len(trip))
    if len(trip) != t.TRIP_BLOCK_INTS:
        raise ValueError("trip block overflows its %d integers" % t.TRIP_BLOCK_INTS)
    out += int32s(trip)
    return bytes(out)


if __name__ == "__main__":
    data = build()
    with open(sys.argv[1], "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (sys.argv[1], len(data)))
