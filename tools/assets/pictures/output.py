"""Writes the pictures and remembers, for each, what its decode must look like.

The reference file lets the test suite check the game's own decoders against the
generator's decode: an exact pixel hash for GIFs, a grid of block means for JPEGs.
"""
import io
import os

import numpy as np
from PIL import Image

import gif_writer

GRID = 16  # block-mean grid per axis for JPEG references


def fnv1a64(data):
    h = 0xCBF29CE484222325
    for b in data:
        h ^= b
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def block_means(rgb):
    h, w, _ = rgb.shape
    gw, gh = min(GRID, w), min(GRID, h)
    xs = [i * w // gw for i in range(gw + 1)]
    ys = [j * h // gh for j in range(gh + 1)]
    means = []
    for j in range(gh):
        for i in range(gw):
            block = rgb[ys[j]:ys[j + 1], xs[i]:xs[i + 1]].reshape(-1, 3).astype(np.float64)
            means.extend(int(v + 0.5) for v in block.mean(axis=0))
    return gw, gh, means


class Output:
    def __init__(self, root, gfx_dir="resources/gfx"):
        self.root = root
        self.gfx_dir = gfx_dir
        os.makedirs(os.path.join(root, gfx_dir), exist_ok=True)
        self.entries = {}  # name -> dict
        self.order = []

    def path(self, name):
        return os.path.join(self.root, self.gfx_dir, name)

    def _record(self, name, kind, data, decoded_rgb, alpha_of=None, grey=False):
        if name in self.entries:
            raise ValueError("written twice: " + name)
        with open(self.path(name), "wb") as f:
            f.write(data)
        h, w, _ = decoded_rgb.shape
        self.entries[name] = {"kind": kind, "w": w, "h": h, "rgb": decoded_rgb,
                              "alpha_of": alpha_of, "grey": grey, "bytes": len(data)}
        self.order.append(name)

    def save_jpeg(self, name, img, quality=88, subsampling=2, progressive=False, alpha_of=None):
        buf = io.BytesIO()
        img.convert("RGB").save(buf, "JPEG", quality=quality, subsampling=subsampling,
                                progressive=progressive, optimize=True)
        data = buf.getvalue()
        decoded = np.asarray(Image.open(io.BytesIO(data)).convert("RGB"))
        self._record(name, "jpeg", data, decoded, alpha_of)

    def _save_indexed(self, name, indices, palette, interlace, alpha_of, grey):
        data = gif_writer.encode(indices, palette, interlace)
        pal = np.asarray(palette, np.uint8)
        intended = pal[indices]
        check = Image.open(io.BytesIO(data))
        check_rgb = np.asarray(check.convert("RGB"))
        if not np.array_equal(check_rgb, intended):
            raise RuntimeError("GIF round trip differs: " + name)
        self._record(name, "gif", data, intended, alpha_of, grey)

    def save_gif(self, name, img, colours=256, interlace=False, alpha_of=None, dither=False):
        """A colour GIF: median-cut palette, no dithering unless asked."""
        rgbimg = img.convert("RGB")
        arr = np.asarray(rgbimg)
        uniq = np.unique(arr.reshape(-1, 3), axis=0)
        if len(uniq) <= colours:
            palette = [tuple(int(v) for v in c) for c in uniq]
            if len(palette) < 2:
                palette.append((0, 0, 0) if palette[0] != (0, 0, 0) else (255, 255, 255))
            lookup = {c: i for i, c in enumerate(palette)}
            flat = arr.reshape(-1, 3)
            keys = (flat[:, 0].astype(np.int64) << 16) | (flat[:, 1].astype(np.int64) << 8) | flat[:, 2]
            table = {(r << 16) | (g << 8) | b: i for (r, g, b), i in lookup.items()}
            indices = np.vectorize(table.__getitem__, otypes=[np.uint8])(keys).reshape(arr.shape[:2])
        else:
            q = rgbimg.quantize(colours, method=Image.Quantize.MEDIANCUT,
                                dither=Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE)
            raw = q.getpalette()[:3 * colours]
            palette = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
            indices = np.asarray(q, np.uint8)
            used = int(indices.max()) + 1
            palette = palette[:max(2, used)]
        self._save_indexed(name, indices, palette, interlace, alpha_of, False)

    def save_grey_gif(self, name, mask, levels=None, alpha_of=None, interlace=False):
        """A grey GIF; the game reads its blue channel as alpha."""
        arr = np.asarray(mask.convert("L"), np.uint8)
        if levels is not None:
            values = sorted(set(int(v) for v in np.unique(arr)))
            palette = [(v, v, v) for v in values]
            if len(palette) < 2:
                palette.append((0, 0, 0) if values[0] else (255, 255, 255))
            index = np.zeros(256, np.uint8)
            for i, v in enumerate(values):
                index[v] = i
            indices = index[arr]
        else:
            palette = [(i, i, i) for i in range(256)]
            indices = arr
        self._save_indexed(name, indices, palette, interlace, alpha_of, True)

    # ------------------------------------------------------------ reference and review

    def write_reference(self, path):
        lines = ["# Generated by tools/assets/pictures/generate.sh: what each picture decodes to.",
                 "# gif <path> <w> <h> <fnv1a64 of R,G,B bytes row by row>",
                 "# jpeg <path> <w> <h> <gw> <gh> <block means R,G,B as hex bytes>"]
        for name in sorted(self.entries):
            e = self.entries[name]
            rel = self.gfx_dir + "/" + name
            if e["kind"] == "gif":
                lines.append("gif %s %d %d %016x" % (rel, e["w"], e["h"],
                                                     fnv1a64(np.ascontiguousarray(e["rgb"]).tobytes())))
            else:
                gw, gh, means = block_means(e["rgb"])
                lines.append("jpeg %s %d %d %d %d %s" % (rel, e["w"], e["h"], gw, gh,
                                                         bytes(means).hex()))
        with open(path, "w", encoding="ascii") as f:
            f.write("\n".join(lines) + "\n")

    def composed(self, name, alpha_name=None):
        """RGBA of a picture, merged with its alpha picture as the game does (blue channel)."""
        e = self.entries[name]
        rgba = np.zeros((e["h"], e["w"], 4), np.uint8)
        rgba[..., :3] = e["rgb"]
        rgba[..., 3] = 255
        if alpha_name:
            rgba[..., 3] = self.entries[alpha_name]["rgb"][..., 2]
        return Image.fromarray(rgba, "RGBA")

    def total_bytes(self):
        return sum(e["bytes"] for e in self.entries.values())
