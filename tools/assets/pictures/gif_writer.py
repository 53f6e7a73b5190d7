"""A small GIF89a writer that stays inside what the game's decoder accepts.

One image filling the logical screen, a global colour table, no extensions. The LZW
stream starts with a clear code and clears again well before the code table fills,
so a decoder that stops at a full table never gets there.
"""
import numpy as np

# The decoder's table must never reach 4095 entries; clearing at this code leaves a margin.
_CLEAR_AT = 4090


def _pass_rows(height):
    rows = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        rows.extend(range(start, height, step))
    return rows


def _lzw(data, min_size):
    clear = 1 << min_size
    end = clear + 1
    out = bytearray()
    acc = 0
    nbits = 0
    emitted = 0  # codes written since the last clear

    def width():
        # The width a decoder uses for the next code: it has added one entry per code
        # read since the clear, except for the first.
        entries = clear + 2 + max(0, emitted - 1)
        return min(12, max(min_size + 1, entries.bit_length()))

    def put(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width()
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    table = {}
    put(clear)
    emitted = 0
    prefix = None
    for value in data.tobytes():
        if prefix is None:
            prefix = value
            continue
        key = (prefix << 8) | value
        found = table.get(key)
        if found is not None:
            prefix = found
            continue
        put(prefix)
        emitted += 1
        new_code = clear + 1 + emitted
        table[key] = new_code
        if new_code >= _CLEAR_AT:
            put(clear)
            emitted = 0
            table = {}
        prefix = value
    if prefix is not None:
        put(prefix)
        emitted += 1
    put(end)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def encode(indices, palette, interlace=False):
    """indices: 2-D uint8 array; palette: sequence of (r, g, b), at most 256 entries."""
    indices = np.ascontiguousarray(indices, dtype=np.uint8)
    height, width = indices.shape
    count = len(palette)
    if count < 2 or count > 256 or int(indices.max()) >= count:
        raise ValueError("palette does not cover the indices")
    bits = max(1, (count - 1).bit_length())
    table = bytearray()
    for r, g, b in palette:
        table += bytes((int(r), int(g), int(b)))
    table += bytes(3 * ((1 << bits) - count))
    min_size = max(2, bits)
    rows = indices[_pass_rows(height)] if interlace else indices
    stream = _lzw(rows.reshape(-1), min_size)

    out = bytearray(b"GIF89a")
    out += width.to_bytes(2, "little") + height.to_bytes(2, "little")
    out += bytes((0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0))
    out += table
    out += b"\x2c" + bytes(4) + width.to_bytes(2, "little") + height.to_bytes(2, "little")
    out += bytes((0x40 if interlace else 0,))
    out.append(min_size)
    for start in range(0, len(stream), 255):
        chunk = stream[start:start + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00\x3b"
    return bytes(out)
