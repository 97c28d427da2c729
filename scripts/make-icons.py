#!/usr/bin/env python3
"""Draws the window's icons (ids 107 and 108) as 32 x 32 PNG files in app/resources/.

The picture is a three-state reaction cycle: three discs joined by the three links. Run it again
after changing the drawing and commit the PNG files it writes."""

import math
import struct
import zlib
from pathlib import Path

SIZE = 32
SAMPLES = 4  # per axis, for smooth edges

STATES = [(16.0, 6.5), (6.5, 24.5), (25.5, 24.5)]
LINK_COLOUR = (40, 40, 48)
STATE_COLOURS = [(214, 69, 65), (52, 120, 198), (60, 160, 90)]
BACKGROUND = (250, 248, 240)


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def colour_at(x, y, link_width, state_radius):
    """The colour of one sample point, or None outside the rounded tile."""
    # A rounded tile as the background.
    corner = 5.0
    cx = min(max(x, corner), SIZE - corner)
    cy = min(max(y, corner), SIZE - corner)
    if math.hypot(x - cx, y - cy) > corner:
        return None
    for (sx, sy), colour in zip(STATES, STATE_COLOURS):
        if math.hypot(x - sx, y - sy) <= state_radius:
            return colour
    for i in range(3):
        ax, ay = STATES[i]
        bx, by = STATES[(i + 1) % 3]
        if distance_to_segment(x, y, ax, ay, bx, by) <= link_width / 2:
            return LINK_COLOUR
    return BACKGROUND


def render(link_width, state_radius):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter type: none
        for px in range(SIZE):
            totals = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES,
                                       link_width, state_radius)
                    if colour is not None:
                        covered += 1
                        for k in range(3):
                            totals[k] += colour[k]
            if covered:
                row += bytes(round(t / covered) for t in totals)
            else:
                row += bytes(3)
            row.append(round(255 * covered / (SAMPLES * SAMPLES)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    out = Path(__file__).resolve().parent.parent / "app" / "resources"
    # 107, the class icon; 108, the small icon, drawn bolder so it reads when shrunk.
    (out / "icon107.png").write_bytes(png(render(link_width=2.0, state_radius=5.0)))
    (out / "icon108.png").write_bytes(png(render(link_width=3.0, state_radius=6.0)))


if __name__ == "__main__":
    main()
