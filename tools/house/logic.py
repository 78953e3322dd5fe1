"""What makes the house a place to play in: its rooms (volumes, the ghost's points, what it throws),
the doors, hiding places, light switches, lamps, furniture and loose things, the light probes,
and the scene's services and the places later behaviours take.

Ids: rooms 1-16 as the description numbers them; interactables: doors 101+, wardrobe doors 151+,
switches 200 + room id, throwables 301+, the truck's door panel 401. Scene view ids: the mission's
bootstrap 2, the SystemInteractive 3, the game data collector 4, the ghost 5 (its prefab's), the
truck's monitors 6 and 7, switches 100 + room id, throwables 300 + n (so a throwable's view id
equals its id). 1 and 8-14 are kept for the scene's later services and 15-18 are the starting
tools'.
"""

import math
import random
from collections import defaultdict

import house_description as D
import shell
from sceneio import comp, instance, obj, override, r, vec, yaw_of

PREFABS = "Prefabs/House/"
SYSTEM_VIEW_ID = 3
BOOTSTRAP_VIEW_ID = 2
COLLECTOR_VIEW_ID = 4  # the ghost prefab has 5


class Names:
    """Unique names among siblings: the second "Armchair" is "Armchair 2"."""

    def __init__(self):
        self.seen = defaultdict(int)

    def __call__(self, name):
        self.seen[name] += 1
        return name if self.seen[name] == 1 else f"{name} {self.seen[name]}"


def space(name):
    return next(s for s in D.SPACES if s["name"] == name)


def room_spaces(room_name):
    return [s for s in D.SPACES if s.get("room", s["name"]) == room_name]


def room_levels(room):
    s = space(room["name"])
    return s.get("levels", [s.get("level")])


def room_base(room):
    return D.LEVELS[min(room_levels(room))]


def room_level(room):
    """The floor a room is on (the staircase counts as the ground floor)."""
    levels = room_levels(room)
    return 0 if len(levels) > 1 else levels[0]


# --- Doors ---------------------------------------------------------------------------------------

def door_placement(d, walls):
    """Where a door's root stands (house-local), its yaw, and whether it swings mirrored."""
    w = walls[d["id"]]
    side = +1 if w.plus == d["into"] else -1
    if (w.plus if side > 0 else w.minus) != d["into"]:
        raise ValueError(f"{d['name']}: {d['into']} is on neither side of its wall")
    hidden = d.get("kind") == "hidden"
    clear = 0.9
    low = d["hinge"] == "low"
    for attempt in range(2):
        u_hinge = d["at"] - clear / 2 if low else d["at"] + clear / 2
        along = (0, 0, 1) if w.axis == "x" else (1, 0, 0)
        latch = tuple(a if low else -a for a in along)
        yaw = {(1, 0, 0): 0, (0, 0, 1): 270, (-1, 0, 0): 180, (0, 0, -1): 90}[latch]
        swing = {0: (0, 0, -1), 270: (1, 0, 0), 180: (0, 0, 1), 90: (-1, 0, 0)}[yaw]
        into = (side, 0, 0) if w.axis == "x" else (0, 0, side)
        mirror = swing != into
        if not hidden or not mirror:
            break
        low = not low   # a hidden door's shelves face away from its swing: keep it unmirrored
    v = 0.0 if hidden else side * (w.thickness / 2 - 0.035)
    base = D.LEVELS[d["level"]]
    pos = (w.line + v, base, u_hinge) if w.axis == "x" else (u_hinge, base, w.line + v)
    return pos, yaw, mirror, w, side


def doors(walls):
    out = []
    for d in D.DOORS:
        pos, yaw, mirror, w, side = door_placement(d, walls)
        kind = d.get("kind", "door")
        overrides = [override("Hinge#Door", {"id": d["id"], "mirror": mirror} if kind != "hidden" else {"id": d["id"]})]
        if kind == "hidden":
            prefab = "BookcaseDoor" if d.get("look") == "bookcase" else "HiddenDoor"
            if prefab == "HiddenDoor":
                outside = w.minus if side > 0 else w.plus
                overrides.append(override("Hinge/Leaf#MeshRenderer",
                                          {"materials": ["Materials/House/" + shell.finish_of(outside, d["level"])]}))
        else:
            prefab = "FrontDoor" if kind == "front" else "Door"
        out.append(instance(PREFABS + prefab, name=d["name"], pos=pos, rot=(0, yaw, 0), overrides=overrides))
    return out


def door_ref(door_id):
    d = next(d for d in D.DOORS if d["id"] == door_id)
    return f"House/Doors/{d['name']}/Hinge#Door"


# --- Rooms ---------------------------------------------------------------------------------------

def room_objects(throwable_refs):
    out = []
    for room in D.ROOMS:
        spaces = room_spaces(room["name"])
        rects = [rect for s in spaces for rect in s["rects"]]
        levels = room_levels(room)
        base = room_base(room)
        height = D.STOREY * len(levels)
        x0, z0, x1, z1 = rects[0]
        origin = ((x0 + x1) / 2, base, (z0 + z1) / 2)

        def box_of(rect):
            a, b, c, e = rect
            return {"center": vec((a + c) / 2 - origin[0], height / 2 - 0.1, (b + e) / 2 - origin[2]),
                    "size": vec(c - a, height, e - b)}

        children, points, external = [], [], []
        for k, (x, z) in enumerate(room["points"]):
            name = f"Point {k + 1}"
            level = levels[0] if len(levels) == 1 else 0
            y = D.LEVELS[level] - base + 0.05
            if room["name"] == "Staircase":
                y = stair_height(z) - base + 0.05
            children.append(obj(name, pos=(x - origin[0], y, z - origin[2])))
            points.append(f"House/Rooms/{room['name']}/{name}")
        for k, (level, x, z) in enumerate(room["external"]):
            name = f"External {k + 1}"
            children.append(obj(name, pos=(x - origin[0], D.LEVELS[level] - base + 0.05, z - origin[2])))
            external.append(f"House/Rooms/{room['name']}/{name}")
        fields = {"id": room["id"], "allowGhostSpawn": room.get("ghost", False), "isSecretRoom": room.get("secret", False),
                  "floorLevel": room_level(room), "navigationPoints": points, "externalNavigationPoints": external,
                  "throwableItems": throwable_refs.get(room["name"], []), "bounds": box_of(rects[0]),
                  "additionalBounds": [box_of(rect) for rect in rects[1:]]}
        if room.get("secret_door"):
            fields["secretDoor"] = door_ref(room["secret_door"])
        out.append(obj(room["name"], pos=origin, components=[comp("Room", fields)], children=children))
    return out


def stair_height(z):
    """The main stair's tread height at z (its foot at z 8.8, its head at 4.9)."""
    st = D.STAIRS[0]
    (z0, y0), (z1, y1) = st["start"], st["end"]
    step = abs(z1 - z0) / (st["risers"] - 1)
    i = min(st["risers"] - 1, max(0, math.floor((z0 - z) / step) + 1))
    return y0 + (y1 - y0) / st["risers"] * i


def closet_havens():
    """Closets that hide a player: a Haven over the closet's floor, closed by its door."""
    out = []
    for s in D.SPACES:
        if not s.get("haven"):
            continue
        x0, z0, x1, z1 = s["rects"][0]
        t = D.INTERIOR_WALL / 2
        door = next(d for d in D.DOORS if d.get("haven") == s["name"])
        base = D.LEVELS[s["level"]]
        out.append(obj(s["name"], pos=((x0 + x1) / 2, base, (z0 + z1) / 2), components=[comp("Haven", {
            "doors": [door_ref(door["id"])],
            "bounds": {"center": vec(0, 1.0, 0), "size": vec(x1 - x0 - 2 * t, 2.0, z1 - z0 - 2 * t)}})]))
    return out


# --- Switches, lamps, furniture, throwables ---------------------------------------------------------

def wall_face_position(room, edge, along, walls_by_level):
    s = space(room["name"])
    level = room_levels(room)[0]
    x0, z0, x1, z1 = s["rects"][0]
    line_text, normal = {"W": (f"x={x0}", (1, 0, 0)), "E": (f"x={x1}", (-1, 0, 0)),
                         "S": (f"z={z0}", (0, 0, 1)), "N": (f"z={z1}", (0, 0, -1))}[edge]
    w = shell.wall_at(walls_by_level[level], level, line_text, along)
    half = w.thickness / 2
    if edge in "WE":
        pos = (w.line + normal[0] * half, D.LEVELS[level], along)
    else:
        pos = (along, D.LEVELS[level], w.line + normal[2] * half)
    return pos, normal


def switches(walls_by_level):
    out = []
    for room in D.ROOMS:
        if not room.get("switch"):
            continue
        edge, along = room["switch"]
        pos, normal = wall_face_position(room, edge, along, walls_by_level)
        pos = (pos[0], pos[1] + 1.25, pos[2])
        out.append(instance(PREFABS + "LightSwitch", name=f"{room['name']} Switch", pos=pos, rot=(0, yaw_of(normal), 0),
                            overrides=[override("#LightSwitcher", {"id": 200 + room["id"]}),
                                       override("#NetView", {"viewId": 100 + room["id"]})]))
    return out


def lamps():
    out = [instance(PREFABS + prefab, name=f"Porch {prefab}", pos=(x, y, z)) for (prefab, x, y, z) in D.OUTDOOR_LAMPS]
    for room in D.ROOMS:
        base = room_base(room)
        names = Names()
        for (prefab, x, y, z) in room["lamps"]:
            out.append(instance(PREFABS + prefab, name=names(f"{room['name']} {prefab}"), pos=(x, base + y, z)))
    return out


def furniture():
    out = []
    for room in D.ROOMS:
        base = room_base(room)
        names = Names()
        children = []
        for entry in room["things"]:
            prefab, x, z, yaw = entry[:4]
            y = entry[4] if len(entry) > 4 else 0.0
            children.append(instance(PREFABS + prefab, name=names(prefab), pos=(x, base + y, z), rot=(0, yaw, 0)))
        if children:
            out.append(obj(room["name"], children=children))
    return out


def wardrobe_door_ids(furniture_groups):
    """Gives the doors of every wardrobe their ids (151 up, in scene order)."""
    next_id = 151
    for group in furniture_groups:
        for thing in group.get("children", []):
            if thing.get("instance") == PREFABS + "Wardrobe":
                thing["overrides"] = [override("Door L/Hinge#Door", {"id": next_id}),
                                      override("Door R/Hinge#Door", {"id": next_id + 1})]
                next_id += 2


def throwables():
    """The loose things of every room, numbered room by room; the hidden rooms' come after the
    others' (they came later, and the others keep their ids)."""
    groups, refs = [], {}
    n = 0
    for room in sorted(D.ROOMS, key=lambda room: room.get("secret", False)):
        if not room["throwables"]:
            continue
        base = room_base(room)
        rng = random.Random(room["name"])
        names = Names()
        children = []
        for (kind, x, y, z) in room["throwables"]:
            n += 1
            name = names(kind)
            children.append(instance(PREFABS + kind, name=name, pos=(x, base + y, z), rot=(0, r(rng.uniform(0, 360)), 0),
                                     overrides=[override("#ThrowableItem", {"id": 300 + n}), override("#NetView", {"viewId": 300 + n})]))
            refs.setdefault(room["name"], []).append(f"House/Throwables/{room['name']}/{name}")
        groups.append(obj(room["name"], children=children))
    return groups, refs


# --- Light probes --------------------------------------------------------------------------------

def probe_grid(x0, z0, x1, z1, inset, spacing):
    nx = max(1, math.ceil((x1 - x0 - 2 * inset) / spacing) + 1)
    nz = max(1, math.ceil((z1 - z0 - 2 * inset) / spacing) + 1)
    xs = [(x0 + x1) / 2] if nx == 1 or x1 - x0 < 2 * inset + 0.1 else [x0 + inset + i * (x1 - x0 - 2 * inset) / (nx - 1) for i in range(nx)]
    zs = [(z0 + z1) / 2] if nz == 1 or z1 - z0 < 2 * inset + 0.1 else [z0 + inset + j * (z1 - z0 - 2 * inset) / (nz - 1) for j in range(nz)]
    return [(x, z) for x in xs for z in zs]


def probes():
    """One group per space: a grid at waist and head height inside its walls; the staircase gets a
    column up the well."""
    out = []
    for s in D.SPACES:
        positions = []
        levels = s.get("levels", [s.get("level")])
        for level in levels:
            for (x0, z0, x1, z1) in s["rects"]:
                for (x, z) in probe_grid(x0, z0, x1, z1, 0.5, 1.7):
                    for h in (0.9, 2.0):
                        y = D.LEVELS[level] + h
                        if s["name"] == "Staircase":
                            y = max(y, stair_height(z) + h)
                        positions.append(vec(x, y, z))
        out.append(obj(s["name"], components=[comp("LightProbeGroup", {"positions": positions})]))
    return out


def outdoor_probes():
    """Outdoors, in world positions: a grid over the yard and the drive, a skin of probes just
    outside the walls and above the roof (so what stands outside takes outdoor light, not the
    rooms' behind the wall), and a ring around the truck."""
    positions = []
    hx, hy, hz = D.HOUSE_ORIGIN
    x0, z0, x1, z1 = D.FOOTPRINT
    pad = D.EXTERIOR_WALL / 2 + 0.5
    for x in range(-116, -68, 6):
        for z in range(-12, 40, 6):
            if not (hx - 2 < x < hx + 16 and hz - 2 < z < hz + 12):
                positions.append(vec(x, D.GROUND_Y + 1.4, z))
    for y in (0.9, 3.9):
        for x in probe_line(x0, x1, 2.5):
            positions.append(vec(hx + x, hy + y, hz + z0 - pad))
            positions.append(vec(hx + x, hy + y, hz + z1 + pad))
        for z in probe_line(z0, z1, 2.5):
            positions.append(vec(hx + x0 - pad, hy + y, hz + z))
            positions.append(vec(hx + x1 + pad, hy + y, hz + z))
    # Above the two slopes and along the ridge.
    import grounds
    for x in probe_line(x0 - 0.3, x1 + 0.3, 3.0):
        for z, y in grounds.roof_probe_points():
            positions.append(vec(hx + x, hy + y, hz + z))
    return obj("Outdoors", components=[comp("LightProbeGroup", {"positions": positions})])


def truck_probes():
    """In the truck (its lamp's light; under "Inside", which bounces its own light) and around it
    (the night's)."""
    T = D.TRUCK
    half, L = T["width"] / 2, T["length"]
    inside = obj("Light Probes", components=[comp("LightProbeGroup", {"positions": [vec(0, T["floor"] + 1.1, z)
                                                                                      for z in (-1.6, -2.8, -4.0)]})])
    ring = []
    for y in (1.0, 2.6):
        for z in (0.8, -1.2, -3.4, -5.4, -7.2):
            for x in (-half - 0.8, half + 0.8):
                ring.append(vec(x, y, z))
        ring.append(vec(0, y + 0.5 if y > 2 else y, -L - T["cab"] - 0.9))
    ring.append(vec(0, T["floor"] + T["inside"] + 0.9, -L / 2))
    for x in (-half - 0.4, half + 0.4):
        ring.append(vec(x, T["floor"] + 1.1, 0.6))   # where the rear doors stand open
    return inside, obj("Light Probes", components=[comp("LightProbeGroup", {"positions": ring})])


def probe_line(a, b, spacing):
    n = max(1, round((b - a) / spacing))
    return [a + (b - a) * (k + 0.5) / n for k in range(n)]


# --- Services and places ---------------------------------------------------------------------------

def moon_direction():
    az, el = math.radians(D.MOON["azimuth"]), math.radians(D.MOON["elevation"])
    return (math.sin(az) * math.cos(el), math.sin(el), math.cos(az) * math.cos(el))   # toward the moon


def look_rotation(direction):
    """Euler angles (Z, X, Y order) that turn +Z to `direction`."""
    dx, dy, dz = direction
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (r(pitch), r(yaw % 360), 0)


def services():
    out = []
    m = moon_direction()
    out.append(obj("Lighting", components=[
        comp("RenderSettings", {"ambientLight": [0.03, 0.035, 0.05, 1], "fog": True, "fogColor": [0.035, 0.04, 0.06, 1],
                                "fogMode": "ExponentialSquared", "fogDensity": 0.022,
                                "skyTopColor": [0.01, 0.013, 0.03, 1], "skyHorizonColor": [0.07, 0.08, 0.12, 1]}),
        comp("LightManager", {"isLightAvailable": True, "emissionMaterial": "Materials/House/BulbGlow",
                              "customLightmapOn": "Lighting/House/LightsOn", "customLightmapOff": "Lighting/House/LightsOff"}),
        comp("PostProcessVolume", {"depthOfField": {"active": False, "focusDistance": 0.6, "focusRange": 2.0}})]))
    out.append(obj("Moonlight", rot=look_rotation(tuple(-c for c in m)), components=[
        comp("Light", {"type": "Directional", "mode": "Baked", "color": [*D.MOON["color"], 1], "intensity": D.MOON["intensity"]})]))
    distance = 90.0
    hx, hy, hz = D.HOUSE_ORIGIN
    moon_pos = (hx + 7 + m[0] * distance, D.GROUND_Y + m[1] * distance, hz + 5 + m[2] * distance)
    out.append(obj("Moon", pos=moon_pos, scale=(4.5, 4.5, 4.5), components=[
        comp("MeshFilter", {"primitive": "Sphere"}),
        comp("MeshRenderer", {"materials": ["Materials/House/Moon"], "useLightProbes": False})]))
    out.append(obj("Navigation", components=[
        comp("NavMeshSettings", {"agentRadius": 0.3, "agentHeight": 1.7, "agentClimb": 0.4, "maxSlope": 45,
                                 "cellSize": 0.05, "cellHeight": 0.025})]))
    out.append(obj("Systems", components=[comp("SystemInteractive"), comp("NetView", {"viewId": SYSTEM_VIEW_ID, "keepWithHost": True}),
                                          comp("RoomManager")]))
    c = D.WAITING_CAMERA
    direction = tuple(b - a for a, b in zip(c["position"], c["look_at"]))
    out.append(obj("Waiting Camera", tag="MainCamera", pos=c["position"], rot=look_rotation(direction), components=[
        comp("Camera", {"fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 200, "clearFlags": "Sky"}),
        comp("AudioListener")]))
    out.append(obj("House Ambience", components=[
        comp("AudioSource", {"clip": "GameSounds/HouseAmbience", "loop": True, "playOnAwake": True, "volume": 0.5,
                             "output": {"mixer": "AudioMixer/_Mixer", "group": "SFX"}})]))
    return out


def places():
    """Where players appear (one point per player, in the order of the room's players), where the
    starting tools rest, where the store puts what it sells, and the mission's bootstrap with the
    ghost and the services it wires."""
    T = D.TRUCK
    floor = D.GROUND_Y + T["floor"]
    x, rear = T["center_x"], T["rear_z"]
    spawns = [(-0.25, -1.3), (0.55, -1.3), (-0.25, -2.7), (0.55, -2.7)]
    tools = [(-0.83, -3.3), (-0.83, -2.6), (-0.83, -1.9), (-0.83, -1.2)]
    spawn_names = [f"Spawn {k + 1}" for k in range(len(spawns))]
    tool_names = [f"Tool {k + 1}" for k in range(len(tools))]
    out = [obj("Player Spawns", children=[obj(n, pos=(x + dx, floor + 0.02, rear + dz)) for n, (dx, dz) in zip(spawn_names, spawns)]),
           obj("Tool Places", children=[obj(n, pos=(x + dx, floor + 0.34, rear + dz)) for n, (dx, dz) in zip(tool_names, tools)]),
           obj("Store Spawn Point", pos=D.STORE_SPAWN)]
    out += mission()
    return out


def mission():
    """The mission's bootstrap and what it names: the collector (with the store's stock), the window
    manager and the ghost (its set-up moves it to a point of the room it starts in; until then it
    waits in the hall); the exorcism as the players live it, and the advertisements the results
    show on their way out."""
    hx, hy, hz = D.HOUSE_ORIGIN
    gx, gz = D.GHOST_WAITS
    initer = comp("LocationIniter", {
        "camera": "Waiting Camera", "gameDataCollector": "Game Data Collector", "systemInteractive": "Systems",
        "roomManager": "Systems", "lightManager": "Lighting", "windowsManager": "Windows Manager", "ghost": "Ghost",
        "playerPrefab": {"asset": "Prefabs/Player"},
        "playerPositions": [f"Player Spawns/Spawn {k + 1}" for k in range(4)],
        "toolsPositions": [f"Tool Places/Tool {k + 1}" for k in range(4)]})
    return [obj("Location Initer", components=[comp("NetView", {"viewId": BOOTSTRAP_VIEW_ID, "keepWithHost": True}), initer]),
            obj("Game Data Collector", components=[comp("NetView", {"viewId": COLLECTOR_VIEW_ID, "keepWithHost": True}),
                                                   comp("GameDataCollector", {"allStoreItems": store_items()})]),
            obj("Windows Manager", components=[comp("WindowsManager")]),
            obj("Exorcism", components=[comp("ExorcismPerform")]),
            obj("Advertising", components=[comp("AdManager")]),
            instance("Prefabs/Ghost", pos=(hx + gx, hy, hz + gz))]


def store_items():
    """The store's stock, in its order."""
    return [f"StoreItems/{name}" for name in D.STORE_ITEMS]
