"""Writes a four-order, four-channel tracker module whose orders are told apart by ear:
orders 0, 1 and 3 are silent patterns, order 2 holds one looping square tone. Speed 1, so a
pattern lasts 64 ticks (1.28 s)."""
import struct
import sys

ROWS, CHANNELS = 64, 4
PERIOD_C3 = 214
SQUARE = bytes([0x40] * 16 + [0xC0] * 16)  # signed 8-bit, 32 bytes per cycle


def pattern(tone):
    cells = bytearray(ROWS * CHANNELS * 4)
    # row 0, channel 0: speed 1 on every pattern so tests need few frames per row.
    cells[0:4] = bytes([0, 0, 0x0F, 0x01])
    if tone:
        cells[4:8] = bytes([(1 & 0xF0) | (PERIOD_C3 >> 8), PERIOD_C3 & 0xFF, (1 & 0x0F) << 4, 0])
    return bytes(cells)


def main(path):
    out = bytearray(b"order test".ljust(20, b"\0"))
    words = len(SQUARE) // 2
    out += b"square".ljust(22, b"\0") + struct.pack(">HBBHH", words, 0, 64, 0, words)
    for _ in range(30):
        out += bytes(22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    orders = [0, 1, 2, 3]
    out += bytes([len(orders), 127]) + bytes(orders).ljust(128, b"\0") + b"M.K."
    for index in orders:
        out += pattern(index == 2)
    out += SQUARE
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1])
