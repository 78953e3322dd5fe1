"""Shapes the house is built from: lightmapped faces (Quad renderers), visible boxes, collider-only
boxes, in the engine's conventions (a Quad faces -Z; Euler angles Z, then X, then Y).

Every lightmapped face is registered with the Lightmaps collector, which later gives it its place
in the lightmap atlas (lightmaps.py).
"""

import math

from sceneio import comp, obj, r, vec

MATERIALS = "Materials/House/"


def material(name):
    return MATERIALS + name


def renderer(materials, static=False, probes=True):
    fields = {"materials": [material(m) for m in materials]}
    if static:
        fields["isStatic"] = True
    if not probes:
        fields["useLightProbes"] = False
    return comp("MeshRenderer", fields)


def mesh(primitive):
    return comp("MeshFilter", {"primitive": primitive})


def box(name, center, size, mat, yaw=0.0, collider=False, static=False, rot=None):
    """A visible box, lit by the light probes around it (so drawn on its own, not merged: merged
    objects share one probe blend), optionally solid."""
    components = [mesh("Box"), renderer([mat], static)]
    if collider:
        components.append(comp("BoxCollider"))
    return obj(name, pos=center, rot=rot if rot is not None else (0, yaw, 0), scale=size, components=components)


def shape(name, primitive, center, size, mat, rot=(0, 0, 0), static=False, collider=None):
    components = [mesh(primitive), renderer([mat], static)]
    if collider:
        components.append(collider)
    return obj(name, pos=center, rot=rot, scale=size, components=components)


def solid(name, center, size, yaw=0.0):
    """A collider with nothing to see: walls and slabs are seen through their faces."""
    return obj(name, pos=center, rot=(0, yaw, 0), scale=size, components=[comp("BoxCollider")])


class Lightmaps:
    """The faces that take baked light, with their size in metres, in the order they were made."""

    def __init__(self):
        self.faces = []

    def add(self, face, width, height, density):
        self.faces.append((face, width, height, density))


def face(lightmaps, name, center, normal, width, height, mat, density="room"):
    """A flat, lightmapped rectangle facing `normal` (axis-aligned), `width` along its u direction
    and `height` along v. Walls: u runs horizontally, v up. Floors and ceilings: u along x,
    v along z."""
    nx, ny, nz = normal
    if ny > 0.5:
        rot = (90, 0, 0)       # floor: forward -y
    elif ny < -0.5:
        rot = (-90, 0, 0)      # ceiling: forward +y
    else:
        rot = (0, r(math.degrees(math.atan2(-nx, -nz)) % 360), 0)
    o = obj(name, pos=center, rot=rot, scale=(width, height, 1),
            components=[mesh("Quad"), comp("MeshRenderer", {"materials": [material(mat)], "isStatic": True})])
    lightmaps.add(o, width, height, density)
    return o


def lit_box(lightmaps, name, center, size, mat, density="facade", bottom=False):
    """A solid box seen through lightmapped faces (its sides and top), for big outside shapes
    that should take the moon's light and shadows as the walls do."""
    cx, cy, cz = center
    sx, sy, sz = size
    parts = [solid(name, center, size)]
    for k, (normal, offset, w, h) in enumerate((((1, 0, 0), (sx / 2, 0, 0), sz, sy), ((-1, 0, 0), (-sx / 2, 0, 0), sz, sy),
                                               ((0, 0, 1), (0, 0, sz / 2), sx, sy), ((0, 0, -1), (0, 0, -sz / 2), sx, sy),
                                               ((0, 1, 0), (0, sy / 2, 0), sx, sz)) + ((((0, -1, 0), (0, -sy / 2, 0), sx, sz),) if bottom else ())):
        c = (cx + offset[0], cy + offset[1], cz + offset[2])
        parts.append(face(lightmaps, f"{name} Face {k + 1}", c, normal, w, h, mat, density))
    return parts


def wall_face(lightmaps, name, axis, line, side, u0, u1, y0, y1, mat, density="room"):
    """The face of a wall on `line` (axis "x": the line x = line, running along z), on `side`
    (+1: the face looks toward increasing coordinate), from u0 to u1 along the wall, y0 to y1."""
    u = (u0 + u1) / 2
    y = (y0 + y1) / 2
    if axis == "x":
        center, normal = (line, y, u), (side, 0, 0)
    else:
        center, normal = (u, y, line), (0, 0, side)
    return face(lightmaps, name, center, normal, u1 - u0, y1 - y0, mat, density)


def along(axis, line, u, y=0.0, v_offset=0.0):
    """A point on the wall line `line` at `u` along it, `v_offset` off it, at height y."""
    return (line + v_offset, y, u) if axis == "x" else (u, y, line + v_offset)


def wall_box_size(axis, length, height, thickness):
    return (thickness, height, length) if axis == "x" else (length, height, thickness)


def yaw_into(axis, side):
    """The yaw that turns +Z toward the `side` of a wall on an `axis` line."""
    if axis == "x":
        return 90 if side > 0 else 270
    return 0 if side > 0 else 180


def dist(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))


def round_point(p):
    return vec(*p)
