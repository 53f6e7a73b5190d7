"""Reader for the public-domain World Vector Shoreline file that Debian ships in
xtide-coastline (/usr/share/xtide-wvs/wvs1.dat), and a land mask made from it.

The file is a direct-access store of one-degree cells: a header record, a bit map of the
cells that hold data, then chains of fixed-size logical records (packed into 3072-byte
physical records) whose last four bytes are an end mark or a link to the next record.
Inside a cell the shoreline is a list of 16-bit words: a three-word segment header
(count, continuation flag and offsets) followed by one word per point, each a pair of
byte deltas biased by 128.
"""
import os
import struct

import numpy as np
from PIL import Image, ImageDraw

DATA_FILE = "/usr/share/xtide-wvs/wvs1.dat"
_PHYSICAL = 3072


class Shoreline:
    def __init__(self, path=DATA_FILE):
        with open(path, "rb") as f:
            self.data = f.read()
        head = self.data
        self.record_size = head[3]
        self.payload = self.record_size - 4
        self.unit = 3600.0 * head[5]  # file units per degree
        south, north, west, east = struct.unpack(">4H", head[6:14])
        if east < west:
            east += 360
        if south + north + west + east == 0:
            north, east = 180, 360
        self.south, self.north, self.west, self.east = south, north, west, east
        self.width = east - west
        cells = (north - south) * self.width
        self.first_data = (cells - 1) // (self.record_size * 8) + 2
        self.per_physical = _PHYSICAL // self.record_size

    def _record(self, index):
        i = index - 1
        start = (i // self.per_physical) * _PHYSICAL + (i % self.per_physical) * self.record_size
        return self.data[start:start + self.record_size]

    def _has_data(self, index):
        bit = index - self.first_data - 1 + self.record_size * 8
        return (self.data[bit >> 3] >> (7 - (bit & 7))) & 1

    def _cell_words(self, index):
        words = bytearray()
        for _ in range(1 << 16):
            rec = self._record(index)
            end = rec[self.payload]
            if end:
                words += rec[:end - 1]
                return bytes(words)
            words += rec[:self.payload]
            index = int.from_bytes(rec[self.payload + 1:self.payload + 4], "big")
        raise ValueError("record chain does not end")

    def cell(self, lat, lon):
        """Polylines [(lon, lat), ...] of the one-degree cell with south-west corner (lat, lon)."""
        row = lat + 90
        col = (lon + 180) % 360
        if col < self.west:
            col += 360
        if not (self.south <= row < self.north and self.west <= col < self.east):
            return []
        index = (row - self.south) * self.width + (col - self.west) + 1 + self.first_data
        if not self._has_data(index):
            return []
        words = self._cell_words(index)
        lines, line = [], None
        y = x = 0
        p = 0
        while p + 6 <= len(words):
            b0, b1 = words[p], words[p + 1]
            count = (b0 & 0x7F) * 4 + (b1 >> 6) + 1
            dy = (words[p + 2] << 8) | words[p + 3]
            dx = (words[p + 4] << 8) | words[p + 5]
            p += 6
            if b0 & 0x80 and line is not None:
                y += (((b1 & 0x3F) >> 3) << 16) + dy - 262144
                x += ((b1 & 0x07) << 16) + dx - 262144
            else:
                y = int(row * self.unit) + dy
                x = int(col * self.unit) + dx
                line = []
                lines.append(line)
            line.append((x / self.unit - 180.0, y / self.unit - 90.0))
            for _ in range(count - 1):
                if p + 2 > len(words):
                    break
                y += words[p] - 128
                x += words[p + 1] - 128
                p += 2
                line.append((x / self.unit - 180.0, y / self.unit - 90.0))
        return [l for l in lines if len(l) > 1]

    def all_lines(self):
        for lat in range(-90, 90):
            for lon in range(-180, 180):
                yield from self.cell(lat, lon)


_LAND_CACHE = {}


def land_mask(per_degree=4):
    """Equirectangular land mask (True = land), rows from 90N down, columns from 180W.

    The shore is drawn as lines and the sea is flood-filled from open water, so whatever
    the sea cannot reach counts as land.
    """
    if per_degree in _LAND_CACHE:
        return _LAND_CACHE[per_degree]
    w, h = 360 * per_degree, 180 * per_degree
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    for line in Shoreline().all_lines():
        pts = [((lon + 180.0) * per_degree, (90.0 - lat) * per_degree) for lon, lat in line]
        d.line(pts, fill=255, width=1)
    shore = np.asarray(img) > 0
    pd = per_degree
    # Open oceans, and the seas whose straits are narrower than a pixel.
    waters = [(0, -150), (30, -40), (-20, 80), (85, 0), (-60, 0), (35, 18), (43, 34),
              (57, 19), (62, 20), (27, 51.5), (20, 38.5)]
    sea = _flood(~shore, [(int((90 - lat) * pd), int((lon + 180) * pd)) for lat, lon in waters])
    land = ~sea
    # The Antarctic shore is ragged with ice edges: keep the far south solid.
    land[int(158 * pd):] = True
    _LAND_CACHE[per_degree] = land
    return land


def _flood(open_cells, seeds):
    """Cells reachable from the seeds through open cells (4-neighbour), by row runs."""
    h, w = open_cells.shape
    reached = np.zeros_like(open_cells)
    stack = [s for s in seeds if open_cells[s]]
    while stack:
        y, x = stack.pop()
        if reached[y, x] or not open_cells[y, x]:
            continue
        row = open_cells[y]
        left = x
        while left > 0 and row[left - 1] and not reached[y, left - 1]:
            left -= 1
        right = x
        while right < w - 1 and row[right + 1] and not reached[y, right + 1]:
            right += 1
        reached[y, left:right + 1] = True
        for ny in (y - 1, y + 1):
            if 0 <= ny < h:
                seg = open_cells[ny, left:right + 1] & ~reached[ny, left:right + 1]
                if seg.any():
                    # One seed per run of open cells in the neighbouring row.
                    edges = np.flatnonzero(np.diff(np.concatenate(([0], seg.view(np.int8), [0]))))
                    for start in edges[::2]:
                        stack.append((ny, left + int(start)))
        # The map wraps east-west.
        if left == 0 and open_cells[y, w - 1] and not reached[y, w - 1]:
            stack.append((y, w - 1))
        if right == w - 1 and open_cells[y, 0] and not reached[y, 0]:
            stack.append((y, 0))
    return reached


def available():
    return os.path.exists(DATA_FILE)
