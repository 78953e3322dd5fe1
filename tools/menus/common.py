"""Building blocks of the menu content: object trees with their paths, components, materials,
textures made from numbers, and writing the asset files."""

import json
import math
import os
import random
import struct
import zlib

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))

INK = [0.92, 0.9, 0.85, 1]          # off-white text and borders
PANEL = [0.03, 0.03, 0.05, 0.8]     # dark translucent panels
BUTTON = [0.14, 0.14, 0.18, 0.92]
LOOKS = {"normalColor": [1, 1, 1, 1], "highlightedColor": [1.6, 1.6, 1.6, 1],
         "pressedColor": [0.7, 0.7, 0.7, 1], "disabledColor": [0.6, 0.6, 0.6, 0.5]}
BOLD = "Fonts/DejaVuSans-Bold"


def r(v, digits=4):
    """Rounds numbers (and lists of them) so the files stay readable."""
    if isinstance(v, (list, tuple)):
        return [r(x, digits) for x in v]
    if isinstance(v, float):
        v = round(v, digits)
        return int(v) if v == int(v) else v
    return v


class Node:
    """One object of a prefab or scene; `path` is how references name it."""

    def __init__(self, name, parent=None, transform=None, tag=None, layer=None, active=True):
        self.name = name
        self.parent = parent
        self.components = []
        self.children = []
        self.transform = transform
        self.tag = tag
        self.layer = layer
        self.active = active
        if parent is not None:
            parent.children.append(self)

    @property
    def path(self):
        return self.name if self.parent is None else self.parent.path + "/" + self.name

    def ref(self, component=None):
        return self.path + ("#" + component if component else "")

    def add(self, cls, **fields):
        self.components.append((cls, fields))
        return self

    def child(self, name, **kw):
        return Node(name, self, **kw)

    def json(self):
        out = {"name": self.name}
        if self.tag:
            out["tag"] = self.tag
        if self.layer is not None:
            out["layer"] = self.layer
        if not self.active:
            out["active"] = False
        if self.transform:
            out["transform"] = {k: r(v) for k, v in self.transform.items()}
        if self.components:
            out["components"] = [{"class": c, "fields": {k: r(v) for k, v in f.items()}} if f else {"class": c}
                                 for c, f in self.components]
        if self.children:
            out["children"] = [c.json() for c in self.children]
        return out


def tf(position=None, rotation=None, scale=None):
    t = {}
    if position is not None:
        t["position"] = list(position)
    if rotation is not None:
        t["rotation"] = list(rotation)
    if scale is not None:
        t["scale"] = list(scale)
    return t


def write_json(relative, data):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        text = json.dumps(data, indent=1, ensure_ascii=False)
        f.write(text + "\n")


def write_prefab(relative, root):
    write_json(relative, {"kind": "prefab", "root": root.json()})


def write_scene(relative, roots):
    write_json(relative, {"kind": "scene", "objects": [n.json() for n in roots]})


def write_record(relative, cls, fields):
    write_json(relative, {"kind": "record", "class": cls, "fields": {k: r(v) for k, v in fields.items()}})


# ---- 3D shapes

def shape(parent, name, primitive, position, size, material, rotation=None, static=True):
    node = parent.child(name, transform=tf(position, rotation, size))
    node.add("MeshFilter", primitive=primitive)
    fields = {"materials": [material] if isinstance(material, str) else material}
    if static:
        fields["isStatic"] = True
    node.add("MeshRenderer", **fields)
    return node


def box(parent, name, position, size, material, rotation=None, static=True):
    return shape(parent, name, "Box", position, size, material, rotation, static)


def light(parent, name, position, kind, color, intensity, rng, rotation=None, **more):
    node = parent.child(name, transform=tf(position, rotation))
    node.add("Light", type=kind, color=color, intensity=intensity, range=rng, **more)
    return node


# ---- materials and textures

def material(relative, **fields):
    write_record(relative + ".json", "Material", fields)
    return relative


def png(relative, width, height, pixel):
    """Writes an RGBA PNG whose pixel (x, y) is pixel(x, y) -> (r, g, b) in 0..1."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            c = pixel(x, y)
            rows += bytes(max(0, min(255, int(v * 255 + 0.5))) for v in c) + b"\xff"
    raw = zlib.compress(bytes(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    path = os.path.join(ASSETS, relative + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return relative


def value_noise(seed, cells):
    """Smooth tiling noise in 0..1 over a grid of `cells` cells."""
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(u, v):
        x, y = u * cells, v * cells
        x0, y0 = int(math.floor(x)) % cells, int(math.floor(y)) % cells
        fx, fy = x - math.floor(x), y - math.floor(y)
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        a = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * sx
        b = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * sx
        return a + (b - a) * sy
    return at


def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]
