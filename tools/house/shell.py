"""The house's shell: walls found from where the spaces meet, cut by doors and windows, with their
faces, skirting and frames; floors, ceilings and the slabs between; the stairs and the banisters.

Walls are solid boxes with no renderer (players and the ghost collide with them); what is seen are
the faces on each side, lightmapped quads. Faces run to the wall lines, so at a corner a face ends
inside the wall across it and no gap of light shows.
"""

import math
from collections import defaultdict

import house_description as D
from geometry import along, box, face, solid, wall_box_size, wall_face
from sceneio import comp, obj

DOOR_OPENING = (0.96, 2.13)   # the opening; its lining leaves a clear 0.9 x 2.1
LINING = 0.03                 # jamb and head lining, inside the opening
CASING = 0.07                 # architrave over the face on each side
SKIRTING_HEIGHT = 0.14


def spaces_at(level):
    for s in D.SPACES:
        levels = s.get("levels", [s.get("level")])
        if level in levels:
            yield s


def parse_line(text):
    axis, value = text.split("=")
    return axis, float(value)


class Wall:
    def __init__(self, level, axis, line, a, b, minus, plus, kind):
        self.level, self.axis, self.line, self.a, self.b = level, axis, line, a, b
        self.minus, self.plus, self.kind = minus, plus, kind   # spaces on each side (None: outside)
        exterior = minus is None or plus is None
        self.thickness = D.EXTERIOR_WALL if exterior else D.INTERIOR_WALL
        self.exterior = exterior
        self.openings = []   # (u_center, width, y_bottom, y_top, what)
        self.extend = [0.0, 0.0]

    def space(self, side):
        return self.plus if side > 0 else self.minus

    def contains(self, u):
        return self.a - 1e-6 <= u <= self.b + 1e-6


def find_walls(level):
    """Every line segment of `level` where two spaces (or a space and the outside) meet."""
    edges = defaultdict(list)   # (axis, line) -> [(a, b, side, space)]
    for s in spaces_at(level):
        for (x0, z0, x1, z1) in s["rects"]:
            edges[("x", x0)].append((z0, z1, +1, s["name"]))
            edges[("x", x1)].append((z0, z1, -1, s["name"]))
            edges[("z", z0)].append((x0, x1, +1, s["name"]))
            edges[("z", z1)].append((x0, x1, -1, s["name"]))
    walls = []
    for (axis, line), items in sorted(edges.items()):
        cuts = sorted({v for a, b, _, _ in items for v in (a, b)})
        pieces = []
        for p, q in zip(cuts, cuts[1:]):
            mid = (p + q) / 2
            minus = next((n for a, b, side, n in items if side == -1 and a <= mid <= b), None)
            plus = next((n for a, b, side, n in items if side == +1 and a <= mid <= b), None)
            if minus == plus:
                continue
            kind = boundary_kind(level, axis, line, mid)
            if pieces and pieces[-1][1] == p and pieces[-1][2:] == (minus, plus, kind):
                pieces[-1] = (pieces[-1][0], q, minus, plus, kind)
            else:
                pieces.append((p, q, minus, plus, kind))
        for p, q, minus, plus, kind in pieces:
            walls.append(Wall(level, axis, line, p, q, minus, plus, kind))
    # A wall box reaches into the walls across its ends, so corners are closed.
    for w in walls:
        for end, u in enumerate((w.a, w.b)):
            across = [o for o in walls if o.axis != w.axis and o.kind == "wall" and abs(o.line - u) < 1e-6
                      and o.a - 1e-6 <= w.line <= o.b + 1e-6]
            w.extend[end] = max((o.thickness / 2 for o in across), default=0.0)
    return walls


def boundary_kind(level, axis, line, mid):
    for b in D.BOUNDARIES:
        b_axis, b_line = parse_line(b["line"])
        if b["level"] == level and b_axis == axis and abs(b_line - line) < 1e-6 and b["span"][0] <= mid <= b["span"][1]:
            return b["kind"]
    return "wall"


def wall_at(walls, level, line_text, u):
    axis, line = parse_line(line_text)
    for w in walls:
        if w.level == level and w.axis == axis and abs(w.line - line) < 1e-6 and w.contains(u) and w.kind == "wall":
            return w
    raise ValueError(f"no wall on {line_text} at {u} on level {level}")


def storey_top(level):
    return D.LEVELS[level] + D.STOREY


class ShellBuilder:
    """Builds one level's walls, faces, frames and floors into object trees."""

    def __init__(self, lightmaps):
        self.lightmaps = lightmaps
        self.walls = {level: find_walls(level) for level in D.LEVELS}
        self.frames = defaultdict(list)     # level -> frame objects
        self.glass = defaultdict(list)
        self.door_places = {}               # door id -> (wall, placement)
        self.place_openings()

    # Openings -------------------------------------------------------------------------------

    def place_openings(self):
        for d in D.DOORS:
            w = wall_at(self.walls[d["level"]], d["level"], d["line"], d["at"])
            width, height = DOOR_OPENING
            if d.get("kind") == "hidden":
                width, height = 0.9, 2.1 if d.get("look") != "bookcase" else 2.2
            w.openings.append((d["at"], width, 0.0, height, d))
            self.door_places[d["id"]] = w
        for win in D.WINDOWS:
            w = wall_at(self.walls[win["level"]], win["level"], win["line"], win["at"])
            sill = win.get("sill", D.WINDOW_SILL)
            w.openings.append((win["at"], win["width"], sill, sill + win.get("height", D.WINDOW_HEIGHT), win))
        for levels in self.walls.values():
            for w in levels:
                w.openings.sort(key=lambda o: o[0])

    # Walls ------------------------------------------------------------------------------------

    def wall_objects(self, level):
        """The solid boxes of every wall of the level, cut around their openings."""
        out = []
        base, top = D.LEVELS[level], storey_top(level)
        for i, w in enumerate(self.walls[level]):
            if w.kind != "wall":
                continue
            a, b = w.a - w.extend[0], w.b + w.extend[1]
            name = f"Wall {i + 1}"
            for j, (u0, u1, y0, y1) in enumerate(self.solid_pieces(w, a, b, base, top)):
                size = wall_box_size(w.axis, u1 - u0, y1 - y0, w.thickness)
                out.append(solid(f"{name}.{j + 1}", along(w.axis, w.line, (u0 + u1) / 2, (y0 + y1) / 2), size))
        return out

    @staticmethod
    def solid_pieces(w, a, b, base, top):
        """Boxes (u0, u1, y0, y1) of a wall from a to b and base to top, around its openings."""
        pieces, u = [], a
        for (at, width, y0, y1, _) in w.openings:
            o0, o1 = at - width / 2, at + width / 2
            if o0 > u:
                pieces.append((u, o0, base, top))
            if y0 > 0:
                pieces.append((o0, o1, base, base + y0))
            pieces.append((o0, o1, base + y1, top))
            u = o1
        if b > u:
            pieces.append((u, b, base, top))
        return [p for p in pieces if p[1] - p[0] > 1e-4 and p[3] - p[2] > 1e-4]

    def faces(self, level):
        """Faces of the walls, grouped by the space they look into ("Exterior" for the outside)."""
        by_space = defaultdict(list)
        base = D.LEVELS[level]
        for i, w in enumerate(self.walls[level]):
            if w.kind != "wall":
                continue
            for side in (-1, +1):
                space = w.space(side)
                offset = side * w.thickness / 2
                if space is None:
                    if level < 0:
                        continue  # below ground
                    by_space["Exterior"] += self.exterior_faces(w, side, offset, i)
                    continue
                finish = finish_of(space, level)
                pieces = self.face_pieces(w, w.a, w.b, 0.0, D.CEILING)
                for j, (u0, u1, y0, y1) in enumerate(pieces):
                    by_space[space].append(wall_face(self.lightmaps, f"Wall {i + 1}.{j + 1}", w.axis, w.line + offset,
                                                     side, u0, u1, base + y0, base + y1, finish))
                if finish != D.WALLS["tiles"] and level >= -1:
                    by_space[space] += self.skirting(w, side, offset, base, f"Skirting {i + 1}")
        return by_space

    def exterior_faces(self, w, side, offset, i):
        """The outside of an outer wall: a stone plinth and brick below, boards above."""
        a, b = w.a - w.extend[0], w.b + w.extend[1]
        out = []
        base = D.LEVELS[w.level]
        if w.level == 0:
            ground = D.GROUND_Y - D.HOUSE_ORIGIN[1]
            bands = [(ground, 0.3, "Stone"), (0.3, D.STOREY, "Brick")]
        else:
            bands = [(0.0, D.STOREY, "Clapboard")]
        for k, (y0, y1, mat) in enumerate(bands):
            pieces = self.face_pieces(w, a, b, y0, y1)
            for j, (u0, u1, p0, p1) in enumerate(pieces):
                out.append(wall_face(self.lightmaps, f"Facade {w.level}.{i + 1}.{k + 1}.{j + 1}", w.axis, w.line + offset,
                                     side, u0, u1, base + p0, base + p1, mat, density="facade"))
        return out

    @staticmethod
    def face_pieces(w, a, b, y0, y1):
        """Rectangles (u0, u1, y0, y1) of a face from a to b, y0 to y1 (level heights), around openings."""
        pieces, u = [], a
        for (at, width, o_y0, o_y1, _) in w.openings:
            o0, o1 = at - width / 2, at + width / 2
            if o0 > u:
                pieces.append((u, o0, y0, y1))
            lo, hi = max(y0, min(o_y0, y1)), min(y1, max(o_y1, y0))
            if lo > y0:
                pieces.append((o0, o1, y0, lo))
            if hi < y1:
                pieces.append((o0, o1, hi, y1))
            u = o1
        if b > u:
            pieces.append((u, b, y0, y1))
        return [p for p in pieces if p[1] - p[0] > 1e-4 and p[3] - p[2] > 1e-4]

    def skirting(self, w, side, offset, base, name):
        out, u = [], w.a
        doors = [(at - width / 2, at + width / 2) for (at, width, y0, _, _) in w.openings if y0 == 0]
        for k, (o0, o1) in enumerate(doors + [(w.b, w.b)]):
            if o0 - u > 0.05:
                length = o0 - u
                size = wall_box_size(w.axis, length, SKIRTING_HEIGHT, 0.02)
                center = along(w.axis, w.line, (u + o0) / 2, base + SKIRTING_HEIGHT / 2, offset + side * 0.01)
                out.append(box(f"{name}.{k + 1}", center, size, "Skirting"))
            u = o1
        return out

    # Frames, glass, rails ------------------------------------------------------------------------

    def opening_frames(self, level):
        out, glass = [], []
        base = D.LEVELS[level]
        for i, w in enumerate(self.walls[level]):
            for k, (at, width, y0, y1, what) in enumerate(w.openings):
                if "width" in what:
                    out += self.window_frame(w, at, width, base + y0, base + y1, what, f"Window {i + 1}.{k + 1}")
                    glass += self.window_glass(w, at, width, base + y0, base + y1, what, f"Glass {i + 1}.{k + 1}")
                elif what.get("kind") != "hidden":
                    out += self.door_frame(w, at, width, base + y1, f"Door Frame {what['id']}")
        return out, glass

    def door_frame(self, w, at, width, top, name):
        depth = w.thickness + 0.04
        post = LINING + CASING
        out = []
        base = D.LEVELS[w.level]
        for k, u in enumerate((at - width / 2 - CASING + post / 2, at + width / 2 + CASING - post / 2)):
            out.append(box(f"{name} Jamb {k + 1}", along(w.axis, w.line, u, (base + top) / 2),
                           wall_box_size(w.axis, post, top - base, depth), "DoorFrame"))
        out.append(box(f"{name} Head", along(w.axis, w.line, at, top - LINING + (post / 2)),
                       wall_box_size(w.axis, width + 2 * CASING, post, depth), "DoorFrame"))
        return out

    def window_frame(self, w, at, width, y0, y1, what, name):
        depth = w.thickness + 0.03
        out = []
        frame = "WindowFrame"
        for k, u in enumerate((at - width / 2 + 0.03, at + width / 2 - 0.03)):
            out.append(box(f"{name} Jamb {k + 1}", along(w.axis, w.line, u, (y0 + y1) / 2),
                           wall_box_size(w.axis, 0.14, y1 - y0 + 0.1, depth), frame))
        out.append(box(f"{name} Head", along(w.axis, w.line, at, y1 - 0.02), wall_box_size(w.axis, width + 0.1, 0.1, depth), frame))
        out.append(box(f"{name} Sill", along(w.axis, w.line, at, y0 - 0.02),
                       wall_box_size(w.axis, width + 0.16, 0.06, w.thickness + 0.12), frame))
        # Glazing bars: one upright, one across above the middle.
        out.append(box(f"{name} Bar", along(w.axis, w.line, at, (y0 + y1) / 2), wall_box_size(w.axis, 0.04, y1 - y0, 0.05), frame))
        out.append(box(f"{name} Transom", along(w.axis, w.line, at, y0 + (y1 - y0) * 0.62),
                       wall_box_size(w.axis, width, 0.04, 0.05), frame))
        if what.get("boarded"):
            inside = 1 if w.plus else -1   # planks nailed over it from the room's side
            for k in range(4):
                y = y0 + 0.2 + k * (y1 - y0 - 0.35) / 3
                tilt = (k % 2 * 2 - 1) * 4
                out.append(box(f"{name} Board {k + 1}", along(w.axis, w.line, at, y, inside * (w.thickness / 2 + 0.02)),
                               wall_box_size(w.axis, width + 0.25, 0.16, 0.025), "WeatheredWood",
                               rot=(0, 0, tilt) if w.axis == "z" else (tilt, 0, 0)))
        return out

    def window_glass(self, w, at, width, y0, y1, what, name):
        mat = what.get("glass", "Glass")
        size = wall_box_size(w.axis, width - 0.1, y1 - y0 - 0.06, 0.01)
        return [obj(name, pos=along(w.axis, w.line, at, (y0 + y1) / 2), scale=size,
                    components=[comp("MeshFilter", {"primitive": "Box"}),
                                comp("MeshRenderer", {"materials": ["Materials/House/" + mat]}),
                                comp("BoxCollider")])]

    def rails(self, level):
        """Banisters where the description puts rails, and posts at the free ends of walls."""
        out = []
        base = D.LEVELS[level]
        for i, w in enumerate(self.walls[level]):
            if w.kind != "rail":
                continue
            length = w.b - w.a
            name = f"Banister {i + 1}"
            mid = (w.a + w.b) / 2
            out.append(box(f"{name} Rail", along(w.axis, w.line, mid, base + 0.92), wall_box_size(w.axis, length, 0.06, 0.08),
                           "Banister"))
            out.append(box(f"{name} Base", along(w.axis, w.line, mid, base - 0.06), wall_box_size(w.axis, length, 0.26, 0.16),
                           "Banister"))
            count = max(2, int(length / 0.16))
            for k in range(count + 1):
                u = w.a + 0.04 + k * (length - 0.08) / count
                out.append(box(f"{name} Baluster {k + 1}", along(w.axis, w.line, u, base + 0.46), wall_box_size(w.axis, 0.035, 0.88, 0.035),
                               "Banister"))
            # One solid barrier for the whole rail, so nobody falls into the well.
            out.append(solid(f"{name} Barrier", along(w.axis, w.line, mid, base + 0.5), wall_box_size(w.axis, length, 1.0, 0.08)))
        return out

    # Floors and ceilings -----------------------------------------------------------------------

    def floors_and_ceilings(self, level):
        """Per space: floor and ceiling faces; and the level's floor slabs (solid)."""
        by_space = defaultdict(list)
        slabs = []
        base = D.LEVELS[level]
        for s in spaces_at(level):
            multi = "levels" in s
            for k, (x0, z0, x1, z1) in enumerate(s["rects"]):
                cx, cz, wx, wz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
                if s.get("floor") and not multi:
                    by_space[s["name"]].append(face(self.lightmaps, f"Floor {k + 1}", (cx, base, cz), (0, 1, 0), wx, wz, s["floor"]))
                    slabs.append(solid(f"Slab {s['name']} {k + 1}", (cx, base - D.SLAB / 2, cz), (wx, D.SLAB, wz)))
                top = not multi or level == max(s["levels"])
                if s.get("ceiling") and top:
                    by_space[s["name"]].append(face(self.lightmaps, f"Ceiling {k + 1}", (cx, base + D.CEILING, cz), (0, -1, 0), wx, wz,
                                                    s["ceiling"]))
                    if level == max(D.LEVELS) or multi:
                        slabs.append(solid(f"Roof Slab {s['name']} {k + 1}", (cx, base + D.CEILING + D.SLAB / 2, cz),
                                           (wx, D.SLAB, wz)))
        return by_space, slabs

    # Stairs ---------------------------------------------------------------------------------------

    def stairs(self):
        out = []
        for st in D.STAIRS:
            children = []
            x0, x1 = st["x"]
            (z_start, y_start), (z_end, y_end) = st["start"], st["end"]
            n = st["risers"]
            rise = (y_end - y_start) / n
            run = (z_end - z_start) / (n - 1)
            low = min(y_start, y_end)
            cx, wx = (x0 + x1) / 2, x1 - x0
            for i in range(1, n):
                top = y_start + rise * i
                za, zb = z_start + run * (i - 1), z_start + run * i
                bottom = low if st["solid"] else top - abs(rise)
                center = (cx, (top + bottom) / 2, (za + zb) / 2)
                children.append(box(f"Step {i}", center, (wx, top - bottom, abs(run)), "StairWood", collider=True))
                nose = za if y_end > y_start else zb   # the tread's edge toward the foot of the stair
                children.append(box(f"Nosing {i}", (cx, top + 0.006, nose), (wx, 0.012, 0.03), "StairNosing"))
            if not st["solid"]:
                # The underside: one sloped board under the treads' back corners, foot to head.
                foot = (z_start + run, y_start)
                head = (z_end, y_start + rise * (n - 2))
                length = math.hypot(head[0] - foot[0], head[1] - foot[1])
                pitch = math.degrees(math.atan2(abs(rise), abs(run)))
                mid_z, mid_y = (foot[0] + head[0]) / 2, (foot[1] + head[1]) / 2 - 0.03
                children.append(box("Soffit", (cx, mid_y, mid_z), (wx, 0.05, length), "StairWood",
                                    rot=(pitch if run < 0 else -pitch, 0, 0)))
            out.append(obj(st["name"], children=children))
        return out


def finish_of(space, level):
    s = next(s for s in D.SPACES if s["name"] == space)
    key = s.get("wall_by_level", {}).get(level, s["walls"])
    return D.WALLS[key]
