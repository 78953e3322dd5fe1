#!/usr/bin/env python3
"""Draws the store's item icons (assets/StoreItems/Icons/*.png): a dark plate with a light pictogram
of each tool, 128 x 128, anti-aliased by 4 x 4 supersampling. Plain Python, no imaging library."""
import math
import os
import struct
import sys
import zlib

SIZE, SS = 128, 4
PLATE = (28, 30, 38)
INK = (235, 230, 217)


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Shapes in a 0..1 square, y down; each answers whether a point is inside.
def rect(x0, y0, x1, y1): return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1
def circle(cx, cy, r): return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r
def ring(cx, cy, r0, r1): return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1
def minus(a, b): return lambda x, y: a(x, y) and not b(x, y)
def union(*shapes): return lambda x, y: any(s(x, y) for s in shapes)
def tri(ax, ay, bx, by, cx, cy):
    def inside(x, y):
        d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
        d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
        d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
    return inside


ICONS = {
    "EMFReader": (union(minus(rect(.3, .2, .7, .82), rect(.36, .28, .64, .5)), rect(.4, .34, .44, .46), rect(.48, .3, .52, .46),
                        rect(.56, .36, .6, .46), circle(.5, .66, .06)), (220, 70, 60)),
    "Termometr": (union(minus(rect(.44, .16, .56, .66), rect(.475, .2, .525, .62)), circle(.5, .72, .1), rect(.6, .25, .68, .27),
                        rect(.6, .35, .68, .37), rect(.6, .45, .68, .47)), (110, 170, 230)),
    "UVLamp": (union(rect(.42, .42, .58, .84), tri(.3, .2, .7, .2, .58, .42), tri(.3, .2, .42, .42, .58, .42),
                     ring(.5, .16, .18, .2)), (170, 110, 240)),
    "Radio": (union(minus(rect(.22, .38, .78, .8), circle(.38, .6, .1)), rect(.56, .5, .7, .53), rect(.56, .58, .7, .61),
                    rect(.56, .66, .7, .69), tri(.6, .38, .64, .38, .74, .14)), (90, 200, 150)),
    "PhotoCamera": (union(minus(rect(.18, .34, .82, .78), circle(.5, .56, .16)), circle(.5, .56, .08), rect(.34, .26, .5, .34),
                          rect(.68, .4, .76, .45)), (240, 200, 90)),
    "Note": (union(minus(rect(.28, .18, .72, .84), rect(.32, .22, .68, .8)), rect(.38, .34, .62, .37), rect(.38, .46, .62, .49),
                   rect(.38, .58, .56, .61), tri(.62, .56, .68, .5, .5, .76)), (230, 215, 180)),
    "Def_Cross": (union(rect(.45, .14, .55, .86), rect(.28, .32, .72, .42)), (235, 235, 235)),
    "Sedative": (union(minus(rect(.38, .3, .62, .84), rect(.42, .34, .58, .8)), rect(.42, .56, .58, .8), rect(.4, .18, .6, .28)),
                 (120, 220, 120)),
    "Incense": (union(rect(.47, .4, .53, .84), rect(.34, .8, .66, .86), ring(.44, .3, .06, .09), ring(.56, .18, .06, .09)),
                (200, 160, 120)),
    "ExorcismBook": (union(minus(rect(.22, .2, .78, .82), rect(.5, .2, .52, .82)), rect(.24, .82, .78, .86)), (180, 60, 60)),
}


def draw(shape, accent):
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            ink = plate = 0
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + .5) / SS) / SIZE
                    y = (py + (sy + .5) / SS) / SIZE
                    r = .12  # the plate's rounded corners
                    cx, cy = min(max(x, r), 1 - r), min(max(y, r), 1 - r)
                    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                        plate += 1
                        if shape(x, y):
                            ink += 1
            n = SS * SS
            a = plate / n
            t = ink / plate if plate else 0
            rim = 1 - min(1, math.hypot(px / SIZE - .5, py / SIZE - .5) * 1.6)
            base = [int(PLATE[i] + (accent[i] - PLATE[i]) * .18 * rim) for i in range(3)]
            color = [int(base[i] + (INK[i] * .55 + accent[i] * .45 - base[i]) * t) for i in range(3)]
            row += color + [int(255 * a)]
        pixels.append(row)
    return pixels


def main(out):
    os.makedirs(out, exist_ok=True)
    for name, (shape, accent) in ICONS.items():
        png(os.path.join(out, name + ".png"), draw(shape, accent))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../assets/StoreItems/Icons"))
