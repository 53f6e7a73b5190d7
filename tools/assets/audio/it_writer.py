"""A writer for Impulse Tracker modules (instrument mode, 16-bit signed PCM samples).

Only what our music needs: one sample per instrument, volume envelopes, patterns of note,
instrument, volume column and one effect per cell.
"""
import struct
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Tuple

import numpy as np

NOTE_OFF = 255
NOTE_CUT = 254
ORDER_END = 255
MAX_CHANNELS = 64


def effect(letter, param):
    """An effect cell value: Axx speed, Bxx jump to order, Cxx break, Txx tempo, ..."""
    return (ord(letter.upper()) - ord("A") + 1, param)


@dataclass
class Sample:
    name: str
    pcm: np.ndarray                      # int16
    c5speed: int                         # playback rate at note C-5 (60)
    loop: Optional[Tuple[int, int]] = None   # begin, end (exclusive)
    volume: int = 64
    global_volume: int = 64


@dataclass
class Envelope:
    nodes: List[Tuple[int, int]]         # (tick, value 0..64)
    sustain: Optional[int] = None        # node index the envelope holds at until note-off


@dataclass
class Instrument:
    name: str
    sample: int                          # 1-based sample number
    volume_envelope: Optional[Envelope] = None
    fadeout: int = 0                     # 0..256, volume lost per tick after note-off, in 1/1024
    global_volume: int = 128


@dataclass
class Cell:
    note: Optional[int] = None
    instrument: Optional[int] = None
    volume: Optional[int] = None
    command: Optional[Tuple[int, int]] = None


@dataclass
class Pattern:
    rows: int
    cells: Dict[Tuple[int, int], Cell] = field(default_factory=dict)

    def cell(self, row, channel):
        if not 0 <= row < self.rows or not 0 <= channel < MAX_CHANNELS:
            raise ValueError("cell (%d, %d) outside the pattern" % (row, channel))
        return self.cells.setdefault((row, channel), Cell())


@dataclass
class Module:
    name: str
    orders: List[int]
    patterns: List[Pattern]
    instruments: List[Instrument]
    samples: List[Sample]
    speed: int = 6
    tempo: int = 125
    global_volume: int = 128
    mix_volume: int = 48
    channel_pan: List[int] = field(default_factory=list)  # 0..64 per used channel


def _text(s, size):
    raw = s.encode("ascii")[: size - 1]
    return raw + b"\0" * (size - len(raw))


def _pack_pattern(p):
    out = bytearray()
    last_mask = {}
    for row in range(p.rows):
        for ch in range(MAX_CHANNELS):
            c = p.cells.get((row, ch))
            if c is None:
                continue
            mask = ((c.note is not None) * 1 | (c.instrument is not None) * 2 |
                    (c.volume is not None) * 4 | (c.command is not None) * 8)
            if not mask:
                continue
            if last_mask.get(ch) == mask:
                out.append(ch + 1)
            else:
                out += bytes([(ch + 1) | 0x80, mask])
                last_mask[ch] = mask
            if c.note is not None:
                out.append(c.note)
            if c.instrument is not None:
                out.append(c.instrument)
            if c.volume is not None:
                out.append(c.volume)
            if c.command is not None:
                out += bytes(c.command)
        out.append(0)
    return struct.pack("<HH4x", len(out), p.rows) + bytes(out)


def _envelope(env, default):
    if env is None:
        flags, nodes, sustain = 0, [(0, default), (100, default)], 0
    else:
        flags, nodes = 1, env.nodes
        sustain = env.sustain or 0
        if env.sustain is not None:
            flags |= 4
    if not 2 <= len(nodes) <= 25:
        raise ValueError("an envelope has 2 to 25 nodes")
    out = bytearray([flags, len(nodes), 0, 0, sustain, sustain])
    for tick, value in nodes:
        out += struct.pack("<bH", value, tick)
    out += b"\0" * (3 * (25 - len(nodes))) + b"\0"
    return bytes(out)


def _instrument(ins):
    head = b"IMPI" + _text("", 12) + struct.pack(
        "<BBBBHBBBBBBHBB", 0,
        0, 0, 0,               # new note cuts the old one, no duplicate check
        ins.fadeout,
        0, 60,                 # no pitch-pan separation
        ins.global_volume,
        32 | 128,              # default pan not used
        0, 0,                  # no random volume or pan
        0x0214, 1, 0)
    head += _text(ins.name, 26) + struct.pack("<BBBBH", 0, 0, 0, 255, 0xFFFF)
    keyboard = b"".join(bytes([n, ins.sample]) for n in range(120))
    body = head + keyboard + _envelope(ins.volume_envelope, 64) + _envelope(None, 0) + _envelope(None, 0)
    body += b"\0" * (554 - len(body))
    assert len(body) == 554
    return body


def _sample_header(s, data_offset):
    flags = 1 | 2  # has data, 16-bit
    begin = end = 0
    if s.loop:
        flags |= 16
        begin, end = s.loop
        if not 0 <= begin < end <= len(s.pcm):
            raise ValueError("loop of %s outside its data" % s.name)
    out = b"IMPS" + _text("", 12) + bytes([0, s.global_volume, flags, s.volume])
    out += _text(s.name, 26) + bytes([1, 32])  # signed data, default pan off
    out += struct.pack("<IIIIIII", len(s.pcm), begin, end, s.c5speed, 0, 0, data_offset)
    out += bytes(4)  # no auto-vibrato
    assert len(out) == 80
    return out


def write(m):
    if not m.orders or len(m.patterns) > 200 or len(m.instruments) > 99 or len(m.samples) > 99:
        raise ValueError("module outside the format's limits")
    for o in m.orders:
        if not 0 <= o < len(m.patterns):
            raise ValueError("order refers to missing pattern %d" % o)
    orders = bytes(m.orders) + bytes([ORDER_END])

    header_size = 0xC0 + len(orders) + 4 * (len(m.instruments) + len(m.samples) + len(m.patterns))
    ins_offsets, pos = [], header_size
    for _ in m.instruments:
        ins_offsets.append(pos)
        pos += 554
    smp_offsets = []
    for _ in m.samples:
        smp_offsets.append(pos)
        pos += 80
    packed = [_pack_pattern(p) for p in m.patterns]
    pat_offsets = []
    for data in packed:
        pat_offsets.append(pos)
        pos += len(data)
    data_offsets = []
    for s in m.samples:
        data_offsets.append(pos)
        pos += 2 * len(s.pcm)

    pan = bytearray([32 | 128] * 64)  # unused channels are disabled
    for ch, value in enumerate(m.channel_pan):
        pan[ch] = value
    flags = 1 | 4 | 8  # stereo, instruments, linear slides
    out = bytearray(b"IMPM" + _text(m.name, 26) + bytes([4, 16]))  # rows a beat, rows a bar
    out += struct.pack("<HHHHHHHH", len(orders), len(m.instruments), len(m.samples), len(m.patterns),
                       0x0214, 0x0214, flags, 0)
    out += bytes([m.global_volume, m.mix_volume, m.speed, m.tempo, 128, 0])
    out += struct.pack("<HII", 0, 0, 0)
    out += pan + bytes([64] * 64)
    out += orders
    out += struct.pack("<%dI" % len(ins_offsets), *ins_offsets)
    out += struct.pack("<%dI" % len(smp_offsets), *smp_offsets)
    out += struct.pack("<%dI" % len(pat_offsets), *pat_offsets)
    assert len(out) == header_size
    for ins in m.instruments:
        out += _instrument(ins)
    for s, off in zip(m.samples, data_offsets):
        out += _sample_header(s, off)
    for data in packed:
        out += data
    for s in m.samples:
        out += np.asarray(s.pcm, dtype="<i2").tobytes()
    assert len(out) == pos
    return bytes(out)
