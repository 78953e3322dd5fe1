"""Outside the house: the yard, the gravel drive, the road, the fence, dead trees and old graves,
the house's roof, chimney and porch, and the players' truck.
"""

import math
import random

import house_description as D
from geometry import box, face, lit_box, material, shape, solid
from sceneio import comp, obj, vec

ORIGIN = D.HOUSE_ORIGIN
OUTER = (D.FOOTPRINT[0] - D.EXTERIOR_WALL / 2, D.FOOTPRINT[1] - D.EXTERIOR_WALL / 2,
         D.FOOTPRINT[2] + D.EXTERIOR_WALL / 2, D.FOOTPRINT[3] + D.EXTERIOR_WALL / 2)


def to_world(x, y, z):
    return (ORIGIN[0] + x, ORIGIN[1] + y, ORIGIN[2] + z)


def house_outer_world():
    x0, y0, z0 = to_world(OUTER[0], 0, OUTER[1])
    x1, y1, z1 = to_world(OUTER[2], 0, OUTER[3])
    return x0, z0, x1, z1


def ring(outer, inner):
    """Four rectangles covering `outer` around the hole `inner` (x0, z0, x1, z1)."""
    ox0, oz0, ox1, oz1 = outer
    ix0, iz0, ix1, iz1 = inner
    return [(ox0, oz0, ox1, iz0), (ox0, iz1, ox1, oz1), (ox0, iz0, ix0, iz1), (ix1, iz0, ox1, iz1)]


def ground(lightmaps):
    """The yard in two rings around the house (finer baked light near it), the drive and the road."""
    y = D.GROUND_Y
    hx0, hz0, hx1, hz1 = house_outer_world()
    near = (hx0 - 12.0, hz0 - 14.0, hx1 + 12.0, hz1 + 12.0)
    parts, solids = [], []
    for k, (x0, z0, x1, z1) in enumerate(ring(near, (hx0, hz0, hx1, hz1))):
        parts.append(face(lightmaps, f"Yard Near {k + 1}", ((x0 + x1) / 2, y, (z0 + z1) / 2), (0, 1, 0), x1 - x0, z1 - z0, "Grass",
                          density="yard"))
    for k, (x0, z0, x1, z1) in enumerate(ring(D.GROUND, near)):
        parts.append(face(lightmaps, f"Yard Far {k + 1}", ((x0 + x1) / 2, y - 0.005, (z0 + z1) / 2), (0, 1, 0), x1 - x0, z1 - z0,
                          "Grass", density="field"))
    x0, z0, x1, z1 = D.DRIVE
    parts.append(face(lightmaps, "Drive", ((x0 + x1) / 2, y + 0.012, (z0 + z1) / 2), (0, 1, 0), x1 - x0, z1 - z0, "Gravel",
                      density="yard"))
    x0, z0, x1, z1 = D.ROAD
    parts.append(face(lightmaps, "Road", ((x0 + x1) / 2, y + 0.012, (z0 + z1) / 2), (0, 1, 0), x1 - x0, z1 - z0, "Asphalt",
                      density="field"))
    # Solid ground around the house (none under it: the cellar is there).
    for k, (x0, z0, x1, z1) in enumerate(ring(D.GROUND, (hx0, hz0, hx1, hz1))):
        solids.append(solid(f"Ground {k + 1}", ((x0 + x1) / 2, y - 0.5, (z0 + z1) / 2), (x1 - x0, 1.0, z1 - z0)))
    return obj("Grounds", children=parts + solids)


def fence():
    parts = []
    rng = random.Random("fence")
    z = D.FENCE_Z
    y = D.GROUND_Y
    runs = [(-138.0, D.DRIVE[0] - 0.8), (D.DRIVE[2] + 0.8, -48.0)]
    n = 0
    for x0, x1 in runs:
        count = int((x1 - x0) / 2.5)
        for k in range(count + 1):
            x = x0 + k * (x1 - x0) / count
            lean = rng.uniform(-6, 6)
            n += 1
            parts.append(box(f"Post {n}", (x, y + 0.6, z), (0.1, 1.2, 0.1), "FenceWood", rot=(lean * 0.3, 0, lean), collider=True))
            if k < count and rng.random() > 0.12:
                mid = x + (x1 - x0) / count / 2
                length = (x1 - x0) / count
                for h, tilt in ((0.45, rng.uniform(-2, 2)), (0.95, rng.uniform(-3, 3))):
                    if rng.random() < 0.1:
                        continue   # a rail gone
                    parts.append(box(f"Rail {n}.{h}", (mid, y + h, z), (length, 0.08, 0.03), "FenceWood", rot=(0, 0, tilt)))
    # Gate posts at the drive, the gate itself hanging open.
    for k, x in enumerate((D.DRIVE[0] - 0.5, D.DRIVE[2] + 0.5)):
        parts.append(box(f"Gate Post {k + 1}", (x, y + 0.75, z), (0.22, 1.5, 0.22), "Stone", collider=True))
        parts.append(box(f"Gate Cap {k + 1}", (x, y + 1.55, z), (0.3, 0.1, 0.3), "Stone"))
    parts.append(box("Gate", (D.DRIVE[0] - 0.5, y + 0.6, z - 1.1), (0.04, 0.9, 2.0), "FenceWood", rot=(0, 12, 0), collider=True))
    return obj("Fence", children=parts)


def tree(name, x, z, height, seed):
    rng = random.Random(seed)
    y = D.GROUND_Y
    r0 = 0.18 + height * 0.015
    parts = [shape("Trunk", "Cylinder", (x, y + height * 0.3, z), (r0 * 2, height * 0.3, r0 * 2), "Bark",
                   rot=(rng.uniform(-3, 3), 0, rng.uniform(-3, 3)), collider=comp("CapsuleCollider", {"radius": 0.5, "height": 2.0})),
             shape("Crown", "Cylinder", (x, y + height * 0.72, z), (r0 * 1.3, height * 0.14, r0 * 1.3), "Bark")]
    for k in range(7):
        yaw = rng.uniform(0, 360)
        pitch = rng.uniform(30, 65)
        length = height * rng.uniform(0.22, 0.38)
        base_y = y + height * rng.uniform(0.45, 0.8)
        dx = math.sin(math.radians(yaw)) * math.sin(math.radians(pitch))
        dz = math.cos(math.radians(yaw)) * math.sin(math.radians(pitch))
        dy = math.cos(math.radians(pitch))
        c = (x + dx * length / 2, base_y + dy * length / 2, z + dz * length / 2)
        # A cylinder stands along Y: tilt it by the pitch about X, then turn it to the yaw.
        parts.append(shape(f"Branch {k + 1}", "Cylinder", c, (0.08, length / 2, 0.08), "Bark", rot=(pitch, yaw, 0)))
        for j in range(2):
            twig_yaw = yaw + rng.uniform(-50, 50)
            twig_pitch = pitch + rng.uniform(-25, 15)
            tl = length * rng.uniform(0.35, 0.55)
            t0 = (x + dx * length * 0.9, base_y + dy * length * 0.9, z + dz * length * 0.9)
            tdx = math.sin(math.radians(twig_yaw)) * math.sin(math.radians(twig_pitch))
            tdz = math.cos(math.radians(twig_yaw)) * math.sin(math.radians(twig_pitch))
            tdy = math.cos(math.radians(twig_pitch))
            parts.append(shape(f"Twig {k + 1}.{j + 1}", "Cylinder", (t0[0] + tdx * tl / 2, t0[1] + tdy * tl / 2, t0[2] + tdz * tl / 2),
                               (0.035, tl / 2, 0.035), "Bark", rot=(twig_pitch, twig_yaw, 0)))
    return obj(name, children=parts)


def graves():
    out = []
    for k, (x, z, seed) in enumerate(D.GRAVES):
        rng = random.Random(seed + 100)
        lean = rng.uniform(-9, 9)
        yaw = rng.uniform(-15, 15)
        y = D.GROUND_Y
        out.append(obj(f"Grave {k + 1}", pos=(x, y, z), rot=(lean, yaw, 0), children=[
            box("Stone", (0, 0.45, 0), (0.55, 0.9, 0.12), "Gravestone", collider=True),
            shape("Top", "Cylinder", (0, 0.9, 0), (0.55, 0.06, 0.55), "Gravestone", rot=(90, 0, 0)),
            box("Mound", (0, 0.02, 0.75), (0.7, 0.08, 1.5), "Gravel")]))
    return obj("Graves", children=out)


# --- The house from outside ----------------------------------------------------------------------

PITCH = 40.0
EAVE_OVERHANG = 0.4
GABLE_OVERHANG = 0.3


def roof(lightmaps):
    """Two slate slopes meeting at a ridge along x, gables at the east and west ends, a chimney."""
    x0, z0, x1, z1 = OUTER
    top = D.LEVELS[1] + D.STOREY        # the top of the upper walls
    t = math.tan(math.radians(PITCH))
    ridge_z = (z0 + z1) / 2
    ridge_y = top + (ridge_z - z0) * t
    width = x1 - x0 + 2 * GABLE_OVERHANG
    slope = (ridge_z - z0 + EAVE_OVERHANG) / math.cos(math.radians(PITCH))
    parts = []
    for name, sign in (("South Slope", -1), ("North Slope", 1)):
        eave_z = ridge_z + sign * (ridge_z - z0 + EAVE_OVERHANG)
        eave_y = top - EAVE_OVERHANG * t
        cz, cy = (eave_z + ridge_z) / 2, (eave_y + ridge_y) / 2
        # Lift the slab by half its thickness along its normal, so its underside is the roof plane.
        nz, ny = sign * math.sin(math.radians(PITCH)), math.cos(math.radians(PITCH))
        c = to_world((x0 + x1) / 2, cy + ny * 0.08, cz + nz * 0.08)
        parts.append(obj(name, pos=c, rot=(sign * PITCH, 0, 0), scale=(width, 0.16, slope),
                         components=[comp("MeshFilter", {"primitive": "Box"}),
                                     comp("MeshRenderer", {"materials": [material("Slate")]})]))
        parts.append(box(f"{name} Fascia", to_world((x0 + x1) / 2, eave_y - 0.05, eave_z), (width, 0.2, 0.04), "Trim"))
    parts.append(box("Ridge", to_world((x0 + x1) / 2, ridge_y + 0.2, ridge_z), (width, 0.12, 0.2), "Slate"))
    for name, x in (("West Gable", x0 + 0.02), ("East Gable", x1 - 0.02)):
        parts.append(obj(name, pos=to_world(x, top, ridge_z), scale=(0.3, ridge_y - top, z1 - z0),
                         components=[comp("MeshFilter", {"mesh": {"asset": "Meshes/House/Gable"}}),
                                     comp("MeshRenderer", {"materials": [material("Clapboard")]})]))
    # The chimney of the living-room fireplace, up the west gable.
    cx, cz = x0 - 0.35, 1.3
    ground = D.GROUND_Y - ORIGIN[1]
    height = ridge_y + 0.2 - ground
    parts += lit_box(lightmaps, "Chimney", to_world(cx, ground + height / 2, cz), (0.7, height, 1.2), "Brick")
    parts.append(box("Chimney Cap", to_world(cx, ground + height + 0.05, cz), (0.85, 0.1, 1.35), "Stone"))
    for k, dz in enumerate((-0.25, 0.25)):
        parts.append(shape(f"Chimney Pot {k + 1}", "Cylinder", to_world(cx, ground + height + 0.3, cz + dz), (0.22, 0.2, 0.22),
                           "Stone"))
    # A band of trim between the floors, and the eaves' soffits.
    mid = D.LEVELS[1]
    for k, (a, b, c, d) in enumerate(((x0 - 0.03, z0 - 0.03, x1 + 0.03, z0 + 0.03), (x0 - 0.03, z1 - 0.03, x1 + 0.03, z1 + 0.03),
                                      (x0 - 0.03, z0, x0 + 0.03, z1), (x1 - 0.03, z0, x1 + 0.03, z1))):
        parts.append(box(f"String Course {k + 1}", to_world((a + c) / 2, mid, (b + d) / 2), (c - a, 0.12, d - b), "Trim"))
    return obj("Roof", children=parts)


def roof_probe_points():
    """(z, y) in house coordinates: 0.8 m above each slope, twice up each, and over the ridge."""
    x0, z0, x1, z1 = OUTER
    top = D.LEVELS[1] + D.STOREY
    t = math.tan(math.radians(PITCH))
    ridge_z = (z0 + z1) / 2
    lift = 0.8 / math.cos(math.radians(PITCH))
    points = [(ridge_z, top + (ridge_z - z0) * t + 0.8)]
    for f in (0.25, 0.7):
        for z in (z0 + (ridge_z - z0) * f, z1 - (z1 - ridge_z) * f):
            points.append((z, top + abs(z - (z0 if z < ridge_z else z1)) * t + lift))
    return points


def gable_mesh():
    """A prism: a triangle (base z -0.5..0.5 at y 0, apex y 1) swept from x -0.5 to 0.5; flat faces."""
    a, b, c = (-0.5, 0.0), (0.5, 0.0), (0.0, 1.0)   # (z, y)
    positions, normals, uvs, triangles = [], [], [], []

    def tri(p, q, s, normal):
        def cross(u, v):
            return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        sub = lambda u, v: (u[0] - v[0], u[1] - v[1], u[2] - v[2])
        n = cross(sub(q, p), sub(s, p))
        if sum(n[i] * normal[i] for i in range(3)) < 0:
            q, s = s, q
        base = len(positions)
        for v in (p, q, s):
            positions.append([round(x, 5) for x in v])
            normals.append([round(x, 5) for x in normal])
            uvs.append([round(v[2] + 0.5, 5), round(v[1], 5)])
        triangles.extend([base, base + 1, base + 2])

    def v(x, zy):
        return (x, zy[1], zy[0])

    tri(v(-0.5, a), v(-0.5, b), v(-0.5, c), (-1, 0, 0))
    tri(v(0.5, a), v(0.5, b), v(0.5, c), (1, 0, 0))
    n = 1 / math.sqrt(2)
    for (p, q), normal in (((a, c), (0, n, -n)), ((c, b), (0, n, n)), ((b, a), (0, -1, 0))):
        tri(v(-0.5, p), v(0.5, p), v(0.5, q), normal)
        tri(v(-0.5, p), v(0.5, q), v(-0.5, q), normal)
    return {"kind": "record", "class": "Mesh",
            "fields": {"positions": positions, "normals": normals, "uvs": uvs, "triangles": triangles}}


def porch():
    """The front porch with its steps and canopy, and the back steps."""
    parts = []
    ground = D.GROUND_Y - ORIGIN[1]
    door_x = 7.5
    front = OUTER[1]
    # Porch platform in front of the door.
    depth = 1.5
    parts.append(box("Porch", to_world(door_x, ground / 2, front - depth / 2), (2.6, -ground, depth), "Stone", collider=True))
    for k in range(2):
        top = ground + 0.18 * (k + 1)
        z = front - depth - 0.3 * (2 - k) + 0.15
        parts.append(box(f"Porch Step {k + 1}", to_world(door_x, (ground + top) / 2, z), (2.2, top - ground, 0.3), "Stone",
                         collider=True))
    for k, dx in enumerate((-1.15, 1.15)):
        parts.append(box(f"Porch Post {k + 1}", to_world(door_x + dx, 1.2, front - depth + 0.1), (0.12, 2.4, 0.12), "Trim",
                         collider=True))
    parts.append(box("Porch Roof", to_world(door_x, 2.5, front - depth / 2 + 0.05), (2.8, 0.12, depth + 0.3), "Slate",
                     rot=(-8, 0, 0)))
    # Back door steps.
    back = OUTER[3]
    parts.append(box("Back Landing", to_world(12.8, ground / 2, back + 0.5), (1.4, -ground, 1.0), "Stone", collider=True))
    for k in range(2):
        top = ground + 0.18 * (k + 1)
        parts.append(box(f"Back Step {k + 1}", to_world(12.8, (ground + top) / 2, back + 1.0 + 0.3 * (2 - k) - 0.15),
                         (1.2, top - ground, 0.3), "Stone", collider=True))
    return obj("Porch", children=parts)


# --- The truck -----------------------------------------------------------------------------------

def truck(lightmaps):
    """The players' van on the drive: its rear doors face the house. Truck coordinates: x across,
    z along (the rear at 0, the cab toward -z), y up from the ground."""
    T = D.TRUCK
    w, L, floor, inside = T["width"], T["length"], T["floor"], T["inside"]
    half = w / 2
    wall = 0.05
    top = floor + inside
    parts = []
    # Body shell: solid walls, seen through their outer faces (they take the moonlight and its
    # shadows like the house's walls do).
    low, high = 0.45, top + 0.1
    parts.append(solid("Body Left", (-half + wall / 2, (low + high) / 2, -L / 2), (wall, high - low, L)))
    parts.append(solid("Body Right", (half - wall / 2, (low + high) / 2, -L / 2), (wall, high - low, L)))
    parts.append(solid("Body Front", (0, (low + high) / 2, -L + wall / 2), (w, high - low, wall)))
    parts.append(solid("Body Roof", (0, top + 0.05, -L / 2), (w, 0.1, L)))
    for side in (-1, 1):
        parts.append(face(lightmaps, f"Outer Side {side}", (side * half, (low + high) / 2, -L / 2), (side, 0, 0), L, high - low,
                          "TruckPaint", density="facade"))
    parts.append(face(lightmaps, "Outer Front", (0, (low + high) / 2, -L), (0, 0, -1), w, high - low, "TruckPaint", density="facade"))
    parts.append(face(lightmaps, "Outer Roof", (0, high, -L / 2), (0, 1, 0), w, L, "TruckPaint", density="facade"))
    for side in (-1, 1):
        parts.append(box(f"Rear Post {side}", (side * (half - 0.02), (low + high) / 2, -0.02), (0.05, high - low, 0.05), "TruckPaint",
                         collider=True))
    parts.append(box("Rear Header", (0, high - 0.04, -0.02), (w, 0.08, 0.05), "TruckPaint"))
    # Seen with its top a centimetre under the cargo floor's face (the two must not fight for the
    # same pixels); walked on at the floor's own height.
    parts.append(box("Body Floor", (0, (low + floor - 0.01) / 2, -L / 2), (w, floor - 0.01 - low, L), "TruckRubber"))
    parts.append(solid("Cargo Floor", (0, (low + floor) / 2, -L / 2), (w, floor - low, L)))
    for side in (-1, 1):
        parts.append(box(f"Stripe {side}", (side * (half + 0.003), 1.5, -L / 2), (0.006, 0.18, L - 0.1), "TruckStripe"))
        parts.append(box(f"Tail Light {side}", (side * (half - 0.12), 1.0, 0.01), (0.14, 0.25, 0.03), "TailLight"))
    # Fold-down steps at the rear (three rises of 23 cm).
    for k, (top_y, z0) in enumerate(((floor * 2 / 3, 0.0), (floor / 3, 0.3))):
        parts.append(box(f"Rear Step {k + 1}", (0, top_y / 2, z0 + 0.15), (1.2, top_y, 0.3), "TruckFloor",
                         collider=True))
    # The cab.
    cab = T["cab"]
    parts.append(box("Cab", (0, 1.4, -L - cab / 2 + 0.3), (w - 0.1, 1.9, cab - 0.6), "TruckPaint", collider=True))
    parts.append(box("Bonnet", (0, 1.0, -L - cab + 0.25), (w - 0.1, 1.1, 0.7), "TruckPaint", collider=True))
    parts.append(box("Windscreen", (0, 1.95, -L - cab + 0.62), (w - 0.2, 0.7, 0.04), "TruckWindow", rot=(-15, 0, 0)))
    for side in (-1, 1):
        parts.append(box(f"Cab Window {side}", (side * (half - 0.03), 1.9, -L - cab / 2 + 0.3), (0.02, 0.6, 0.9), "TruckWindow"))
        parts.append(box(f"Headlight {side}", (side * 0.75, 0.95, -L - cab - 0.1), (0.25, 0.2, 0.03), "HeadLight"))
        parts.append(box(f"Mirror {side}", (side * (half + 0.15), 1.8, -L - 0.9), (0.06, 0.3, 0.2), "TruckRubber"))
    for k, (x, z) in enumerate(((-1, -0.9), (1, -0.9), (-1, -L - cab + 0.7), (1, -L - cab + 0.7))):
        parts.append(shape(f"Wheel {k + 1}", "Cylinder", (x * (half - 0.12), 0.45, z), (0.9, 0.14, 0.9), "TruckRubber", rot=(0, 0, 90),
                           collider=comp("BoxCollider")))
        parts.append(shape(f"Hub {k + 1}", "Cylinder", (x * (half - 0.04), 0.45, z), (0.35, 0.02, 0.35), "Chrome", rot=(0, 0, 90)))

    # The lit inside: floor, walls and ceiling take baked light.
    inner = []
    zc = -L / 2
    inner.append(face(lightmaps, "Inner Floor", (0, floor, zc), (0, 1, 0), w - 2 * wall, L - wall, "TruckFloor", density="truck"))
    inner.append(face(lightmaps, "Inner Ceiling", (0, top, zc), (0, -1, 0), w - 2 * wall, L - wall, "TruckWall", density="truck"))
    for side in (-1, 1):
        inner.append(face(lightmaps, f"Inner Wall {side}", (side * (half - wall), (floor + top) / 2, zc), (-side, 0, 0), L - wall, inside,
                          "TruckWall", density="truck"))
    inner.append(face(lightmaps, "Inner Front", (0, (floor + top) / 2, -L + wall), (0, 0, 1), w - 2 * wall, inside, "TruckWall",
                      density="truck"))
    # Equipment shelf on the left, the monitors' desk at the front, the lamp.
    inner.append(box("Shelf", (-half + 0.27, floor + 0.3, -2.3), (0.44, 0.04, 2.6), "TruckDesk", collider=True))
    inner.append(box("Shelf Base", (-half + 0.27, floor + 0.14, -2.3), (0.44, 0.28, 2.6), "TruckDesk", collider=True))
    inner.append(box("Desk", (0.45, floor + 0.75, -L + 0.35), (1.1, 0.04, 0.55), "TruckDesk", collider=True))
    inner.append(box("Desk Stand", (0.45, floor + 0.37, -L + 0.35), (0.9, 0.74, 0.5), "TruckDesk", collider=True))
    inner.append(box("Lamp Tube", (0, top - 0.03, -2.0), (0.12, 0.04, 1.6), "TruckLamp"))
    light = obj("Truck Lamp", pos=(0, top - 0.2, -2.2), components=[
        comp("Light", {"type": "Point", "mode": "Baked", "color": [0.85, 0.92, 1.0, 1], "intensity": 1.6, "range": 6.0})])
    return parts, inner, light


def config_trace():
    """A wave across the configuration screen: the signal the players tune to the ghost's."""
    parts = [box("Baseline", (0, 0.23, 0.1575), (0.34, 0.002, 0.001), "MonitorConfigTrace")]
    n = 12
    for k in range(n):
        x0, x1 = -0.16 + 0.32 * k / n, -0.16 + 0.32 * (k + 1) / n
        y0, y1 = 0.07 * math.sin(k * 0.9), 0.07 * math.sin((k + 1) * 0.9)
        length = math.hypot(x1 - x0, y1 - y0)
        parts.append(box(f"Trace {k + 1}", ((x0 + x1) / 2, 0.23 + (y0 + y1) / 2, 0.158), (length + 0.004, 0.008, 0.001),
                         "MonitorConfigTrace", rot=(0, 0, math.degrees(math.atan2(y1 - y0, x1 - x0)))))
    return parts


def store_rows():
    """The store's list on its screen: a title bar and four rows, each with its price at the right."""
    parts = [box("Title", (0, 0.34, 0.1575), (0.32, 0.03, 0.001), "MonitorStoreRow")]
    for k in range(4):
        y = 0.29 - 0.055 * k
        parts.append(box(f"Row {k + 1}", (-0.04, y, 0.1575), (0.22, 0.022, 0.001), "MonitorStoreRow"))
        parts.append(box(f"Price {k + 1}", (0.125, y, 0.1575), (0.06, 0.022, 0.001), "MonitorStoreRow"))
    return parts


# The truck's parts on the network: the panel's interactable id (the house's doors, switches and
# throwables use 101-351, the starting tools the low ones) and the monitors' scene views.
PANEL_ID = 401
MONITOR_VIEWS = {"Config Monitor": 6, "Store Monitor": 7}


def truck_markers():
    """The truck's working parts: its rear doors (hinges at the identity, turned by the door panel),
    the panel (LeaveGame), the two monitors (the camera configuration and the store), the barrier
    the panel puts up when the players drive away, and the motor it starts."""
    T = D.TRUCK
    half, floor, inside = T["width"] / 2, T["floor"], T["inside"]
    h = inside - 0.05
    leaf = half - 0.01
    out = []
    # "Truck Door" turns +110 degrees to open (its leaf runs toward -x from its hinge on the right),
    # "Truck Door Mirrored" -110 degrees (hinged on the left).
    for name, x, sign in (("Truck Door", half, -1), ("Truck Door Mirrored", -half, 1)):
        out.append(obj(name, pos=(x, floor, 0.03), children=[
            box("Leaf", (sign * leaf / 2, h / 2, 0), (leaf, h, 0.04), "TruckPaint", static=False),
            box("Window", (sign * leaf / 2, h * 0.72, 0.022), (leaf * 0.6, 0.45, 0.005), "TruckWindow", static=False),
            box("Handle", (sign * (leaf - 0.1), h * 0.45, 0.04), (0.04, 0.2, 0.03), "Chrome", static=False)],
            components=[comp("BoxCollider", {"center": vec(sign * leaf / 2, h / 2, 0), "size": vec(leaf, h, 0.04)})]))
    out.append(obj("Truck Door Panel", pos=(half - 0.06, floor + 1.25, -0.55), rot=(0, 270, 0), children=[
        box("Plate", (0, 0, 0.01), (0.22, 0.3, 0.02), "MonitorCase"),
        box("Button", (0, 0.04, 0.025), (0.08, 0.08, 0.015), "PanelButton")],
        components=[comp("LeaveGame", {"id": PANEL_ID, "truckAudioSource": "Truck/Truck Engine#AudioSource",
                                       "truckDoor": "Truck/Truck Door", "truckDoorMirrored": "Truck/Truck Door Mirrored",
                                       "enterBlockCollider": "Truck/Enter Block"}),
                    comp("BoxCollider", {"center": [0, 0, 0.02], "size": [0.24, 0.32, 0.05]}),
                    comp("AudioSource", {"spatialBlend": 1, "minDistance": 1, "maxDistance": 15,
                                         "output": {"mixer": "AudioMixer/_Mixer", "group": "SFX"}})]))
    L = T["length"]
    monitors = (("Config Monitor", 0.18, "MonitorConfig", "ConfigMonitor", "Camera configuration", config_trace()),
                ("Store Monitor", 0.72, "MonitorStore", "StoreMonitor", "Store", store_rows()))
    for name, x, screen, behaviour, prompt, shown in monitors:
        out.append(obj(name, pos=(x, floor + 0.77, -L + 0.38), children=[
            box("Case", (0, 0.22, 0), (0.46, 0.36, 0.3), "MonitorCase"),
            box("Screen", (0, 0.23, 0.152), (0.38, 0.28, 0.005), screen),
            box("Foot", (0, 0.02, 0), (0.2, 0.04, 0.18), "MonitorCase"),
            box("Keyboard", (0, 0.01, 0.2), (0.3, 0.02, 0.09), "Keyboard")] + shown,
            components=[comp("NetView", {"viewId": MONITOR_VIEWS[name]}), comp(behaviour, {"objectName": prompt}),
                        comp("BoxCollider", {"center": [0, 0.22, 0], "size": [0.46, 0.36, 0.3]}),
                        comp("AudioSource", {"spatialBlend": 1, "minDistance": 1, "maxDistance": 10,
                                             "output": {"mixer": "AudioMixer/_Mixer", "group": "SFX"}})]))
    out.append(obj("Enter Block", active=False, pos=(0, floor + inside / 2, 0.05),
                   components=[comp("BoxCollider", {"size": [T["width"], inside, 0.1]})]))
    out.append(obj("Truck Engine", pos=(0, 1.0, -L - 1.0), components=[
        comp("AudioSource", {"clip": "GameSounds/Truck_Engine", "loop": True, "spatialBlend": 1, "minDistance": 2,
                             "maxDistance": 40, "output": {"mixer": "AudioMixer/_Mixer", "group": "SFX"}})]))
    return out
