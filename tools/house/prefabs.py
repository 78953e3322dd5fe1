"""The house's prefabs (assets/Prefabs/House/): doors, the wardrobe, the light switch, lamps,
furniture and the things the ghost throws, each made of primitives.

Furniture stands on its origin (the middle of its footprint on the floor) and faces +Z: a scene
turns it with its yaw so +Z looks into the room. Doors are hinges: the Door component sits on a
"Hinge" child at the identity rotation (the swing turns it from there), under a root that places
the door; its leaf runs along the hinge's +X.
"""

import random

from geometry import material, mesh, renderer
from sceneio import comp, obj, r, vec

PREFABS = "Prefabs/House/"
SFX = {"mixer": "AudioMixer/_Mixer", "group": "SFX"}


def P(name, primitive, center, size, mat, rot=(0, 0, 0), static=False):
    """One visible part of a prefab."""
    return obj(name, pos=center, rot=rot, scale=size, components=[mesh(primitive), renderer([mat], static)])


def sound_source(max_distance=15.0):
    return comp("AudioSource", {"spatialBlend": 1, "minDistance": 1, "maxDistance": max_distance, "output": SFX})


def collider(center, size):
    return comp("BoxCollider", {"center": vec(*center), "size": vec(*size)})


def prefab(name, parts, colliders=(), components=(), children=(), tag=None):
    comps = list(components) + [collider(c, s) for c, s in colliders]
    return name, {"kind": "prefab", "root": obj(name, components=comps or None, children=list(parts) + list(children) or None,
                                                   tag=tag)}


def legs(w, d, h, thick, mat, inset=0.04, static=False):
    out = []
    for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        out.append(P(f"Leg {i + 1}", "Box", (sx * (w / 2 - inset), h / 2, sz * (d / 2 - inset)), (thick, h, thick), mat,
                     static=static))
    return out


# --- Doors, the wardrobe, the switch ---------------------------------------------------------------

def door_curve():
    # Eases in and out over the swing.
    return {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                     {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}


def door(name, width, height, thick, leaf_mat, wardrobe=False, main=False, panels=True, handle="Brass"):
    leaf = [P("Leaf", "Box", (width / 2, height / 2, 0), (width, height, thick), leaf_mat, static=False)]
    if panels:
        for k, (y, h) in enumerate(((height * 0.28, height * 0.36), (height * 0.72, height * 0.36))):
            for side in (-1, 1):
                leaf.append(P(f"Panel {k + 1}{'ab'[side > 0]}", "Box", (width / 2, y, side * (thick / 2 + 0.004)),
                              (width * 0.7, h, 0.008), "DoorPanel", static=False))
    if handle:
        for side in (-1, 1):
            leaf.append(P(f"Handle {'ab'[side > 0]}", "Sphere", (width - 0.08, height * 0.47, side * (thick / 2 + 0.03)),
                          (0.055, 0.055, 0.055), handle, static=False))
    hinge = obj("Hinge", components=[
        comp("Door", {"id": 0, "animation": door_curve(), "mirror": False, "isMain": main, "isWardrobe": wardrobe}),
        collider((width / 2, height / 2, 0), (width, height, thick)),
        sound_source(),
    ], children=leaf)
    return name, {"kind": "prefab", "root": obj(name, children=[hinge])}


def hidden_door(name, width, height, thick, look):
    """A door that passes for the wall (its leaf takes the wall's finish) or for a bookcase."""
    parts = [P("Leaf", "Box", (width / 2, height / 2, 0), (width, height, thick), "WallpaperOchre", static=False)]
    if look == "bookcase":
        parts = [P("Leaf", "Box", (width / 2, height / 2, 0), (width, height, thick), "WoodDark", static=False)]
        # Shelves on the side away from the swing (local +Z): the room the door is hidden from.
        parts += bookcase_parts(width, 0.3, height, 0.0, thick / 2, facing=1, static=False, seed=name)
    hinge = obj("Hinge", components=[
        comp("Door", {"id": 0, "isSecretDoor": True, "animation": door_curve(), "mirror": False}),
        collider((width / 2, height / 2, 0), (width, height, thick)),
        sound_source(),
    ], children=parts)
    return name, {"kind": "prefab", "root": obj(name, children=[hinge])}


def bookcase_parts(w, d, h, x_left, z_back, facing=1, static=False, seed="books"):
    """Sides, top, shelves and books of a bookcase from x_left to x_left + w, its back at z_back,
    open toward `facing` (+1: +Z). Books are laid out by a generator seeded with `seed`, so every
    run lays them out alike."""
    rng = random.Random(seed)
    zc = z_back + facing * d / 2
    out = [P("Side L", "Box", (x_left + 0.015, h / 2, zc), (0.03, h, d), "WoodDark", static=static),
           P("Side R", "Box", (x_left + w - 0.015, h / 2, zc), (0.03, h, d), "WoodDark", static=static),
           P("Top", "Box", (x_left + w / 2, h - 0.015, zc), (w, 0.03, d), "WoodDark", static=static)]
    shelves = 5
    colours = ["BookRed", "BookGreen", "BookBlue", "BookBrown", "BookBlack"]
    for k in range(shelves):
        y = 0.08 + k * (h - 0.12) / shelves
        out.append(P(f"Shelf {k + 1}", "Box", (x_left + w / 2, y, zc), (w - 0.06, 0.025, d - 0.02), "WoodDark", static=static))
        x = x_left + 0.04
        n = 0
        while x < x_left + w - 0.1:
            bw = rng.uniform(0.025, 0.06)
            bh = rng.uniform(0.2, min(0.3, (h - 0.12) / shelves - 0.06))
            bd = rng.uniform(0.17, min(0.24, d - 0.04))
            if rng.random() < 0.12:
                x += rng.uniform(0.04, 0.12)   # a gap on the shelf
                continue
            lean = rng.uniform(-6, 6) if rng.random() < 0.15 else 0
            out.append(P(f"Book {k + 1}.{n + 1}", "Box", (x + bw / 2, y + 0.0125 + bh / 2, z_back + facing * (0.02 + bd / 2)),
                         (bw, bh, bd), rng.choice(colours), rot=(0, 0, lean), static=static))
            x += bw + 0.004
            n += 1
    return out


def wardrobe(name="Wardrobe", w=1.3, d=0.8, h=2.2):
    t = 0.03
    body = [P("Back", "Box", (0, h / 2, -d / 2 + t / 2), (w, h, t), "WoodDark"),
            P("Side L", "Box", (-w / 2 + t / 2, h / 2, 0), (t, h, d), "WoodDark"),
            P("Side R", "Box", (w / 2 - t / 2, h / 2, 0), (t, h, d), "WoodDark"),
            P("Top", "Box", (0, h - t / 2, 0), (w, t, d), "WoodDark"),
            P("Cornice", "Box", (0, h + 0.03, 0.01), (w + 0.06, 0.06, d + 0.04), "WoodDark"),
            P("Bottom", "Box", (0, 0.06, 0), (w, 0.05, d), "WoodDark"),
            P("Plinth", "Box", (0, 0.02, d / 2 - 0.04), (w, 0.04, 0.05), "WoodDark"),
            P("Rail", "Cylinder", (0, h - 0.25, -0.05), (0.025, w / 2 - 0.04, 0.025), "Brass", rot=(0, 0, 90))]
    # Coats hanging inside.
    for k, x in enumerate((-0.35, -0.1, 0.25)):
        body.append(P(f"Coat {k + 1}", "Capsule", (x, h - 0.85, -0.05), (0.14, 0.55, 0.36), ["FabricBrown", "FabricGreen", "FabricGrey"][k]))
    leaf_w = w / 2 - t - 0.005
    doors = [
        {"instance": PREFABS + "WardrobeDoor", "name": "Door L", "transform": {"position": vec(-w / 2 + t, 0.09, d / 2 - 0.01)},
         "overrides": [{"target": "Hinge#Door", "fields": {"mirror": True}}]},
        {"instance": PREFABS + "WardrobeDoor", "name": "Door R",
         "transform": {"position": vec(w / 2 - t, 0.09, d / 2 - 0.01), "rotation": [0, 180, 0]}},
    ]
    inner = {"center": vec(0, 1.05, 0), "size": vec(w - 2 * t - 0.02, 1.9, d - 2 * t - 0.02)}
    root = obj(name, components=[
        comp("Haven", {"doors": [f"{name}/Door L/Hinge#Door", f"{name}/Door R/Hinge#Door"], "bounds": inner}),
        collider((0, h / 2, -d / 2 + t / 2), (w, h, t)),
        collider((-w / 2 + t / 2, h / 2, 0), (t, h, d)),
        collider((w / 2 - t / 2, h / 2, 0), (t, h, d)),
        collider((0, h - t / 2, 0), (w, t, d)),
        collider((0, 0.045, 0), (w, 0.09, d)),
    ], children=body + doors)
    return name, {"kind": "prefab", "root": root}, leaf_w


def light_switch():
    plate = P("Plate", "Box", (0, 0, 0.006), (0.085, 0.12, 0.012), "Bakelite")
    on = obj("On", children=[P("Lever", "Box", (0, 0.018, 0.02), (0.018, 0.03, 0.02), "Brass", rot=(-25, 0, 0)),
                             P("Pilot", "Sphere", (0, -0.035, 0.014), (0.012, 0.012, 0.012), "SwitchGlow")])
    off = obj("Off", active=True, children=[P("Lever", "Box", (0, -0.018, 0.02), (0.018, 0.03, 0.02), "Brass", rot=(25, 0, 0))])
    root = obj("LightSwitch", components=[
        comp("LightSwitcher", {"id": 0, "lightOn": "LightSwitch/On", "lightOff": "LightSwitch/Off"}),
        comp("NetView", {"viewId": 0}),
        collider((0, 0, 0.02), (0.12, 0.16, 0.04)),
        sound_source(10),
    ], children=[plate, on, off])
    return "LightSwitch", {"kind": "prefab", "root": root}


# --- Lamps ---------------------------------------------------------------------------------------
# A lamp's root is where its light is. House lamps are tagged "HouseLamp": only the lights-on set
# has them. Their bulbs share the glow the LightManager switches.

def baked_light(intensity, range_, color=(1.0, 0.72, 0.42)):
    return comp("Light", {"type": "Point", "mode": "Baked", "color": vec(*color, 1), "intensity": intensity, "range": range_})


def lamp(name, parts, intensity, range_, tag="HouseLamp", color=(1.0, 0.72, 0.42)):
    return name, {"kind": "prefab", "root": obj(name, tag=tag, components=[baked_light(intensity, range_, color)],
                                                   children=parts)}


def lamps():
    out = []
    bulb = lambda size=0.07: P("Bulb", "Sphere", (0, 0, 0), (size, size * 1.2, size), "BulbGlow")
    out.append(lamp("CeilingLamp", [
        P("Rose", "Cylinder", (0, 0.34, 0), (0.14, 0.01, 0.14), "FrameWhite"),
        P("Cord", "Cylinder", (0, 0.2, 0), (0.012, 0.13, 0.012), "Iron"),
        P("Cap", "Cylinder", (0, 0.08, 0), (0.07, 0.03, 0.07), "Brass"),
        bulb(), P("Globe", "Sphere", (0, -0.04, 0), (0.26, 0.24, 0.26), "GlassFrosted")], 2.3, 7.5))
    out.append(lamp("Pendant", [
        P("Cord", "Cylinder", (0, 0.3, 0), (0.012, 0.25, 0.012), "Iron"),
        P("Shade", "Sphere", (0, 0.06, 0), (0.36, 0.14, 0.36), "Enamel"), bulb(0.08)], 1.5, 5.0))
    chandelier = [P("Stem", "Cylinder", (0, 0.25, 0), (0.02, 0.2, 0.02), "Brass"),
                  P("Ring", "Cylinder", (0, 0, 0), (0.5, 0.015, 0.5), "Brass")]
    for k in range(5):
        import math
        a = k * 2 * math.pi / 5
        x, z = 0.25 * math.cos(a), 0.25 * math.sin(a)
        chandelier += [P(f"Candle {k + 1}", "Cylinder", (x, 0.05, z), (0.025, 0.04, 0.025), "Porcelain"),
                       P(f"Flame {k + 1}", "Sphere", (x, 0.11, z), (0.035, 0.05, 0.035), "BulbGlow")]
    out.append(lamp("Chandelier", chandelier, 2.6, 8.0))
    shade = lambda y, w, h: P("Shade", "Cylinder", (0, y, 0), (w, h, w), "LampShade")
    out.append(lamp("FloorLamp", [
        P("Base", "Cylinder", (0, -1.48, 0), (0.3, 0.015, 0.3), "Brass"),
        P("Pole", "Cylinder", (0, -0.75, 0), (0.025, 0.73, 0.025), "Brass"), bulb(0.06), shade(0, 0.4, 0.13)], 1.3, 4.5))
    out.append(lamp("BedsideLamp", [
        P("Base", "Cylinder", (0, -0.14, 0), (0.1, 0.07, 0.1), "Porcelain"), bulb(0.05), shade(0.02, 0.24, 0.08)], 0.7, 3.0))
    out.append(lamp("DeskLamp", [
        P("Base", "Cylinder", (0, -0.19, 0), (0.12, 0.01, 0.12), "Brass"),
        P("Arm", "Cylinder", (0, -0.1, -0.03), (0.012, 0.09, 0.012), "Brass"),
        P("Shade", "Capsule", (0, 0.03, 0), (0.09, 0.06, 0.3), "ShadeGreen", rot=(90, 0, 0)), bulb(0.045)], 0.8, 3.0))
    out.append(lamp("NightLight", [P("Moon", "Sphere", (0, 0, 0), (0.1, 0.1, 0.05), "BulbGlow"),
                                   P("Stand", "Cylinder", (0, -0.07, 0), (0.05, 0.02, 0.05), "Porcelain")], 0.4, 2.5))
    out.append(lamp("BareBulb", [P("Cord", "Cylinder", (0, 0.22, 0), (0.01, 0.2, 0.01), "Iron"),
                                 P("Socket", "Cylinder", (0, 0.05, 0), (0.035, 0.03, 0.035), "Bakelite"), bulb(0.07)], 1.6, 6.0))
    out.append(lamp("WallLantern", [
        P("Bracket", "Box", (0, 0.12, -0.09), (0.04, 0.04, 0.14), "Iron"),
        P("Cap", "Box", (0, 0.12, 0), (0.16, 0.03, 0.16), "Iron"),
        P("Glass", "Box", (0, 0, 0), (0.13, 0.2, 0.13), "GlassFrosted"), bulb(0.05),
        P("Base", "Box", (0, -0.11, 0), (0.14, 0.02, 0.14), "Iron")], 1.3, 6.0))
    # Candles burn in the hidden rooms whether the house's lights are on or off.
    candles = []
    for k, (x, z, hgt) in enumerate(((0, 0, 0.12), (0.12, 0.05, 0.18), (-0.1, 0.06, 0.09), (0.05, -0.1, 0.14))):
        candles += [P(f"Candle {k + 1}", "Cylinder", (x, -0.2 + hgt / 2, z), (0.035, hgt / 2, 0.035), "Wax"),
                    P(f"Flame {k + 1}", "Sphere", (x, -0.2 + hgt + 0.02, z), (0.018, 0.035, 0.018), "CandleFlame")]
    out.append(lamp("Candles", candles, 0.55, 3.0, tag=None, color=(1.0, 0.62, 0.3)))
    return out


# --- Furniture -----------------------------------------------------------------------------------

def furniture():
    f = []
    add = lambda name, parts, colliders=(), **kw: f.append(prefab(name, parts, colliders, **kw))

    def sofa(name, w, fabric):
        return [P("Base", "Box", (0, 0.27, 0), (w, 0.26, 0.85), fabric),
                P("Seat", "Box", (0, 0.46, 0.06), (w - 0.38, 0.12, 0.66), fabric),
                P("Back", "Box", (0, 0.66, -0.33), (w - 0.1, 0.52, 0.2), fabric),
                P("Arm L", "Box", (-w / 2 + 0.1, 0.5, 0), (0.2, 0.36, 0.85), fabric),
                P("Arm R", "Box", (w / 2 - 0.1, 0.5, 0), (0.2, 0.36, 0.85), fabric)] + legs(w, 0.8, 0.14, 0.05, "WoodDark")

    add("Sofa", sofa("Sofa", 2.0, "FabricRed"), [((0, 0.45, 0), (2.0, 0.9, 0.85))])
    add("Armchair", sofa("Armchair", 0.9, "FabricGreen"), [((0, 0.45, 0), (0.9, 0.9, 0.85))])
    add("CoffeeTable", [P("Top", "Box", (0, 0.43, 0), (1.1, 0.04, 0.6), "WoodDark")] + legs(1.1, 0.6, 0.41, 0.05, "WoodDark"),
        [((0, 0.22, 0), (1.1, 0.45, 0.6))])
    add("Fireplace", [
        P("Pillar L", "Box", (-0.68, 0.55, 0.1), (0.24, 1.1, 0.3), "Marble"),
        P("Pillar R", "Box", (0.68, 0.55, 0.1), (0.24, 1.1, 0.3), "Marble"),
        P("Lintel", "Box", (0, 0.98, 0.1), (1.6, 0.24, 0.3), "Marble"),
        P("Mantel", "Box", (0, 1.13, 0.14), (1.8, 0.06, 0.42), "Marble"),
        P("Firebox", "Box", (0, 0.44, -0.02), (1.12, 0.88, 0.06), "Soot"),
        P("Hearth", "Box", (0, 0.02, 0.45), (1.7, 0.04, 0.5), "Marble"),
        P("Grate", "Box", (0, 0.12, 0.1), (0.6, 0.08, 0.25), "Iron"),
        P("Embers", "Box", (0, 0.18, 0.1), (0.5, 0.04, 0.2), "Embers"),
        P("Breast", "Box", (0, 1.9, 0.0), (1.6, 1.6, 0.25), "Plaster")], [((0, 0.6, 0.1), (1.8, 1.2, 0.4))])
    add("Piano", [P("Body", "Box", (0, 0.65, -0.1), (1.5, 1.3, 0.45), "WoodPiano"),
                  P("Keybed", "Box", (0, 0.72, 0.2), (1.4, 0.06, 0.22), "WoodPiano"),
                  P("Keys", "Box", (0, 0.755, 0.23), (1.3, 0.015, 0.15), "Ivory"),
                  P("Stool", "Box", (0, 0.45, 0.65), (0.6, 0.06, 0.35), "WoodPiano")] + legs(0.6, 0.3, 0.44, 0.04, "WoodPiano"),
        [((0, 0.65, -0.05), (1.5, 1.3, 0.55))])
    add("Bookshelf", bookcase_parts(1.0, 0.35, 2.0, -0.5, -0.175, seed="Bookshelf") +
        [P("Back", "Box", (0, 1.0, -0.165), (1.0, 2.0, 0.02), "WoodDark")], [((0, 1.0, 0), (1.0, 2.0, 0.35))])
    add("Clock", [P("Case", "Box", (0, 1.0, 0), (0.5, 2.0, 0.3), "WoodDark"),
                  P("Hood", "Box", (0, 1.9, 0.02), (0.56, 0.2, 0.34), "WoodDark"),
                  P("Face", "Cylinder", (0, 1.6, 0.155), (0.3, 0.005, 0.3), "Ivory", rot=(90, 0, 0)),
                  P("Hand 1", "Box", (0, 1.64, 0.165), (0.012, 0.1, 0.004), "Iron", rot=(0, 0, 25)),
                  P("Hand 2", "Box", (0.03, 1.6, 0.165), (0.012, 0.07, 0.004), "Iron", rot=(0, 0, -70)),
                  P("Window", "Box", (0, 0.95, 0.152), (0.22, 0.7, 0.004), "Glass"),
                  P("Pendulum", "Cylinder", (0, 0.8, 0.12), (0.12, 0.005, 0.12), "Brass", rot=(90, 0, 0))],
        [((0, 1.0, 0), (0.5, 2.0, 0.3))])
    add("DiningTable", [P("Top", "Box", (0, 0.74, 0), (2.0, 0.05, 1.0), "WoodDark"),
                        P("Apron", "Box", (0, 0.66, 0), (1.85, 0.1, 0.85), "WoodDark")] + legs(2.0, 1.0, 0.72, 0.07, "WoodDark", 0.1),
        [((0, 0.38, 0), (2.0, 0.77, 1.0))])

    def chair(mat, back=0.5):
        return [P("Seat", "Box", (0, 0.45, 0), (0.44, 0.04, 0.42), mat),
                P("Back", "Box", (0, 0.45 + back / 2, -0.2), (0.44, back, 0.03), mat),
                P("Cushion", "Box", (0, 0.48, 0.01), (0.38, 0.03, 0.36), "FabricRed")] + legs(0.44, 0.42, 0.44, 0.035, mat, 0.03)

    add("DiningChair", chair("WoodDark"), [((0, 0.45, 0), (0.44, 0.9, 0.42))])
    add("KitchenChair", chair("WoodLight", 0.4)[:2] + legs(0.44, 0.42, 0.44, 0.035, "WoodLight", 0.03),
        [((0, 0.42, 0), (0.44, 0.85, 0.42))])
    add("BedroomChair", chair("WoodMid"), [((0, 0.45, 0), (0.44, 0.9, 0.42))])
    add("DeskChair", chair("WoodMid", 0.45), [((0, 0.45, 0), (0.44, 0.9, 0.42))])
    add("OldChair", [P("Seat", "Box", (0, 0.44, 0), (0.44, 0.04, 0.42), "WoodDark", rot=(0, 0, 6)),
                     P("Back", "Box", (0.02, 0.7, -0.2), (0.44, 0.5, 0.03), "WoodDark", rot=(-8, 0, 6))] +
        legs(0.44, 0.42, 0.43, 0.035, "WoodDark", 0.03)[:3], [((0, 0.45, 0), (0.44, 0.9, 0.42))])
    add("Sideboard", [P("Body", "Box", (0, 0.45, 0), (1.6, 0.8, 0.48), "WoodDark"),
                      P("Top", "Box", (0, 0.87, 0.01), (1.66, 0.04, 0.52), "WoodDark"),
                      P("Door L", "Box", (-0.4, 0.45, 0.245), (0.76, 0.66, 0.01), "WoodMid"),
                      P("Door R", "Box", (0.4, 0.45, 0.245), (0.76, 0.66, 0.01), "WoodMid"),
                      P("Knob L", "Sphere", (-0.06, 0.5, 0.26), (0.03, 0.03, 0.03), "Brass"),
                      P("Knob R", "Sphere", (0.06, 0.5, 0.26), (0.03, 0.03, 0.03), "Brass")], [((0, 0.45, 0), (1.66, 0.9, 0.52))])
    add("ConsoleTable", [P("Top", "Box", (0, 0.8, 0), (1.0, 0.03, 0.35), "WoodDark"),
                         P("Shelf", "Box", (0, 0.2, 0), (0.92, 0.02, 0.3), "WoodDark")] + legs(1.0, 0.35, 0.79, 0.04, "WoodDark", 0.03),
        [((0, 0.4, 0), (1.0, 0.8, 0.35))])
    add("CoatRack", [P("Pole", "Cylinder", (0, 0.9, 0), (0.04, 0.9, 0.04), "WoodDark"),
                     P("Foot", "Cylinder", (0, 0.02, 0), (0.4, 0.02, 0.4), "WoodDark"),
                     P("Coat 1", "Capsule", (0.12, 1.25, 0), (0.18, 0.4, 0.3), "FabricBrown", rot=(0, 0, 8)),
                     P("Coat 2", "Capsule", (-0.1, 1.3, 0.05), (0.16, 0.35, 0.28), "FabricGrey", rot=(0, 0, -6)),
                     P("Hat", "Cylinder", (0, 1.86, 0), (0.22, 0.05, 0.22), "FabricGrey")], [((0, 0.9, 0), (0.3, 1.8, 0.3))])
    add("Mirror", [P("Frame", "Box", (0, 0, 0.01), (0.66, 0.86, 0.02), "Brass"),
                   P("Glass", "Box", (0, 0, 0.022), (0.58, 0.78, 0.005), "Mirror")])
    add("Painting", [P("Frame", "Box", (0, 0, 0.015), (0.9, 0.7, 0.03), "Brass"),
                     P("Canvas", "Box", (0, 0, 0.032), (0.78, 0.58, 0.005), "Canvas"),
                     P("Figure", "Capsule", (0, -0.05, 0.036), (0.12, 0.18, 0.002), "CanvasFigure")])
    for rug, mat, (w, d) in (("RugRed", "RugRed", (2.2, 3.0)), ("RugBlue", "RugBlue", (1.8, 2.6)), ("RugRunner", "RugRed", (0.9, 3.2))):
        add(rug, [P("Rug", "Box", (0, 0.004, 0), (w, 0.008, d), mat)])
    add("Desk", [P("Top", "Box", (0, 0.76, 0), (1.4, 0.04, 0.7), "WoodDark"),
                 P("Pedestal L", "Box", (-0.5, 0.37, 0), (0.38, 0.74, 0.64), "WoodDark"),
                 P("Pedestal R", "Box", (0.5, 0.37, 0), (0.38, 0.74, 0.64), "WoodDark"),
                 P("Blotter", "Box", (0, 0.782, 0.05), (0.6, 0.004, 0.4), "Leather")], [((0, 0.39, 0), (1.4, 0.78, 0.7))])
    add("WritingDesk", [P("Top", "Box", (0, 0.76, 0), (1.2, 0.04, 0.6), "WoodMid"),
                        P("Drawer", "Box", (0, 0.68, 0), (1.1, 0.12, 0.55), "WoodMid")] + legs(1.2, 0.6, 0.74, 0.045, "WoodMid"),
        [((0, 0.39, 0), (1.2, 0.78, 0.6))])
    add("Globe", [P("Stand", "Cylinder", (0, 0.35, 0), (0.04, 0.35, 0.04), "WoodDark"),
                  P("Foot", "Cylinder", (0, 0.02, 0), (0.35, 0.02, 0.35), "WoodDark"),
                  P("Globe", "Sphere", (0, 0.92, 0), (0.4, 0.4, 0.4), "GlobeMap", rot=(0, 0, 23)),
                  P("Meridian", "Cylinder", (0, 0.92, 0), (0.44, 0.005, 0.44), "Brass", rot=(90, 0, 23))],
        [((0, 0.55, 0), (0.45, 1.1, 0.45))])
    add("Counter", [P("Cabinet", "Box", (0, 0.43, 0), (1.8, 0.86, 0.6), "PaintCream"),
                    P("Top", "Box", (0, 0.88, 0.01), (1.84, 0.04, 0.64), "Worktop"),
                    P("Kick", "Box", (0, 0.05, 0.27), (1.8, 0.1, 0.04), "Soot")] +
        [P(f"Door {k + 1}", "Box", (-0.675 + k * 0.45, 0.48, 0.305), (0.42, 0.7, 0.012), "PaintCream") for k in range(4)] +
        [P(f"Knob {k + 1}", "Sphere", (-0.5 + k * 0.45, 0.7, 0.32), (0.025, 0.025, 0.025), "Chrome") for k in range(4)],
        [((0, 0.45, 0), (1.84, 0.9, 0.64))])
    add("Sink", [P("Basin", "Box", (0, 0.93, 0.0), (0.6, 0.1, 0.45), "Enamel"),
                 P("Drain", "Cylinder", (0, 0.985, 0), (0.05, 0.003, 0.05), "Chrome"),
                 P("Tap", "Cylinder", (0, 1.0, -0.22), (0.025, 0.1, 0.025), "Chrome"),
                 P("Spout", "Box", (0, 1.08, -0.15), (0.03, 0.03, 0.16), "Chrome")])
    add("Stove", [P("Body", "Box", (0, 0.45, 0), (0.8, 0.9, 0.6), "Enamel"),
                  P("Top", "Box", (0, 0.91, 0), (0.82, 0.03, 0.62), "Iron"),
                  P("Oven", "Box", (0, 0.45, 0.305), (0.55, 0.42, 0.01), "Iron"),
                  P("Handle", "Cylinder", (0, 0.7, 0.33), (0.02, 0.25, 0.02), "Chrome", rot=(0, 0, 90)),
                  P("Flue", "Cylinder", (0, 1.8, -0.2), (0.12, 0.9, 0.12), "Iron")] +
        [P(f"Burner {k + 1}", "Cylinder", (-0.2 + (k % 2) * 0.4, 0.93, -0.15 + (k // 2) * 0.3), (0.18, 0.01, 0.18), "Soot")
         for k in range(4)], [((0, 0.46, 0), (0.82, 0.92, 0.62))])
    add("Fridge", [P("Body", "Box", (0, 0.8, 0), (0.7, 1.6, 0.65), "Enamel"),
                   P("Top", "Capsule", (0, 1.6, 0), (0.7, 0.08, 0.65), "Enamel"),
                   P("Handle", "Box", (0.28, 1.0, 0.34), (0.03, 0.3, 0.04), "Chrome"),
                   P("Seam", "Box", (0, 1.15, 0.326), (0.7, 0.01, 0.002), "Iron")], [((0, 0.82, 0), (0.7, 1.65, 0.65))])
    add("KitchenTable", [P("Top", "Box", (0, 0.74, 0), (1.2, 0.04, 0.8), "WoodLight"),
                         P("Cloth", "Box", (0, 0.762, 0), (0.9, 0.004, 0.82), "Gingham")] + legs(1.2, 0.8, 0.72, 0.06, "WoodLight"),
        [((0, 0.38, 0), (1.2, 0.76, 0.8))])
    add("WallShelf", [P("Board", "Box", (0, 0, 0.13), (1.0, 0.03, 0.25), "WoodLight"),
                      P("Bracket L", "Box", (-0.4, -0.08, 0.08), (0.03, 0.14, 0.14), "Iron"),
                      P("Bracket R", "Box", (0.4, -0.08, 0.08), (0.03, 0.14, 0.14), "Iron")] +
        [P(f"Jar {k + 1}", "Cylinder", (-0.35 + k * 0.17, 0.1, 0.13), (0.1, 0.085, 0.1), ["Glass", "Porcelain", "Iron"][k % 3])
         for k in range(5)])
    add("PantryShelves", [P("Side L", "Box", (-0.9, 1.0, 0), (0.03, 2.0, 0.35), "WoodLight"),
                          P("Side R", "Box", (0.9, 1.0, 0), (0.03, 2.0, 0.35), "WoodLight")] +
        [P(f"Shelf {k + 1}", "Box", (0, 0.3 + k * 0.45, 0), (1.8, 0.025, 0.35), "WoodLight") for k in range(4)] +
        [P(f"Tin {k + 1}", "Cylinder", (-0.8 + (k * 0.37) % 1.6, 0.38 + (k % 4) * 0.45, 0.02), (0.1, 0.07, 0.1),
           ["Tin", "Glass", "PaintCream", "Tin"][k % 4]) for k in range(12)], [((0, 1.0, 0), (1.8, 2.0, 0.35))])
    add("Altar", [P("Table", "Box", (0, 0.45, 0), (1.1, 0.9, 0.5), "WoodDark"),
                  P("Cloth", "Box", (0, 0.905, 0), (1.15, 0.01, 0.55), "Linen"),
                  P("Drape", "Box", (0, 0.6, 0.26), (0.5, 0.6, 0.01), "FabricRed"),
                  P("Cross", "Box", (0, 1.3, -0.2), (0.04, 0.5, 0.04), "Brass"),
                  P("Cross Bar", "Box", (0, 1.4, -0.2), (0.26, 0.04, 0.04), "Brass")], [((0, 0.45, 0), (1.1, 0.9, 0.5))])
    add("Pew", [P("Seat", "Box", (0, 0.44, 0), (1.4, 0.05, 0.4), "WoodDark"),
                P("Back", "Box", (0, 0.75, -0.18), (1.4, 0.55, 0.04), "WoodDark"),
                P("End L", "Box", (-0.68, 0.45, 0), (0.05, 0.9, 0.42), "WoodDark"),
                P("End R", "Box", (0.68, 0.45, 0), (0.05, 0.9, 0.42), "WoodDark")], [((0, 0.45, 0), (1.4, 0.9, 0.42))])
    add("Shelves", [P(f"Post {k + 1}", "Box", ((-0.85 if k % 2 else 0.85), 0.9, (-0.2 if k < 2 else 0.2)), (0.04, 1.8, 0.04), "Iron")
                    for k in range(4)] +
        [P(f"Shelf {k + 1}", "Box", (0, 0.25 + k * 0.52, 0), (1.8, 0.03, 0.45), "WeatheredWood") for k in range(4)] +
        [P(f"Jar {k + 1}", "Cylinder", (-0.7 + (k * 0.41) % 1.4, 0.36 + (k % 3) * 0.52, 0.0), (0.12, 0.09, 0.12),
           ["Glass", "Tin", "GlassGreen"][k % 3]) for k in range(9)], [((0, 0.9, 0), (1.8, 1.8, 0.45))])
    add("Crates", [P("Crate 1", "Box", (0, 0.3, 0), (0.7, 0.6, 0.6), "WeatheredWood"),
                   P("Crate 2", "Box", (0.08, 0.82, 0.02), (0.55, 0.44, 0.5), "WeatheredWood", rot=(0, 12, 0)),
                   P("Crate 3", "Box", (0.75, 0.22, 0.1), (0.5, 0.44, 0.45), "WeatheredWood", rot=(0, -8, 0))],
        [((0.2, 0.4, 0), (1.2, 0.8, 0.7))])
    add("Boiler", [P("Tank", "Cylinder", (0, 0.85, 0), (0.6, 0.8, 0.6), "Iron"),
                   P("Pipe", "Cylinder", (0, 2.1, 0), (0.1, 0.5, 0.1), "Iron"),
                   P("Gauge", "Cylinder", (0, 1.1, 0.3), (0.12, 0.01, 0.12), "Brass", rot=(90, 0, 0)),
                   P("Door", "Box", (0, 0.45, 0.29), (0.3, 0.25, 0.02), "Soot")], [((0, 0.85, 0), (0.62, 1.7, 0.62))])
    add("CoalHeap", [P("Heap", "Sphere", (0, 0, 0), (1.4, 0.9, 1.1), "Coal"),
                     P("Shovel", "Box", (0.5, 0.35, 0.3), (0.04, 0.9, 0.04), "WeatheredWood", rot=(30, 20, 0))],
        [((0, 0.2, 0), (1.3, 0.4, 1.0))])
    add("Chest", [P("Body", "Box", (0, 0.22, 0), (1.0, 0.44, 0.5), "WoodDark"),
                  P("Lid", "Box", (0, 0.47, 0), (1.02, 0.06, 0.52), "WoodDark"),
                  P("Band L", "Box", (-0.3, 0.25, 0), (0.04, 0.5, 0.53), "Iron"),
                  P("Band R", "Box", (0.3, 0.25, 0), (0.04, 0.5, 0.53), "Iron")], [((0, 0.25, 0), (1.02, 0.5, 0.52))])

    def bed(w, d, blanket):
        return [P("Frame", "Box", (0, 0.22, 0), (w + 0.06, 0.2, d), "WoodDark"),
                P("Mattress", "Box", (0, 0.42, 0.03), (w - 0.04, 0.2, d - 0.1), "Linen"),
                P("Blanket", "Box", (0, 0.53, 0.25), (w + 0.02, 0.05, d - 0.55), blanket),
                P("Pillow 1", "Box", (-w / 4 if w > 1.2 else 0, 0.57, -d / 2 + 0.3), (0.6 if w > 1.2 else 0.7, 0.12, 0.35), "Linen"),
                P("Pillow 2", "Box", (w / 4, 0.57, -d / 2 + 0.3), (0.6, 0.12, 0.35), "Linen") if w > 1.2 else None,
                P("Headboard", "Box", (0, 0.6, -d / 2 + 0.03), (w + 0.1, 1.2, 0.06), "WoodDark"),
                P("Footboard", "Box", (0, 0.4, d / 2 - 0.03), (w + 0.1, 0.8, 0.05), "WoodDark")] + \
            legs(w + 0.06, d, 0.12, 0.07, "WoodDark", 0.035)

    add("DoubleBed", [p for p in bed(1.5, 2.1, "BlanketRed") if p], [((0, 0.35, 0), (1.6, 0.7, 2.1))])
    add("SingleBed", [p for p in bed(0.95, 2.0, "BlanketBlue") if p], [((0, 0.35, 0), (1.05, 0.7, 2.0))])
    add("Nightstand", [P("Body", "Box", (0, 0.3, 0), (0.45, 0.56, 0.4), "WoodDark"),
                       P("Top", "Box", (0, 0.59, 0), (0.48, 0.03, 0.42), "WoodDark"),
                       P("Drawer", "Box", (0, 0.43, 0.205), (0.38, 0.16, 0.01), "WoodMid"),
                       P("Knob", "Sphere", (0, 0.43, 0.215), (0.025, 0.025, 0.025), "Brass")], [((0, 0.3, 0), (0.48, 0.6, 0.42))])
    add("Dresser", [P("Body", "Box", (0, 0.46, 0), (1.0, 0.88, 0.48), "WoodDark"),
                    P("Top", "Box", (0, 0.915, 0), (1.04, 0.03, 0.5), "WoodDark")] +
        [P(f"Drawer {k + 1}", "Box", (0, 0.2 + k * 0.26, 0.245), (0.92, 0.22, 0.01), "WoodMid") for k in range(3)] +
        [P(f"Knob {k + 1}", "Sphere", (0, 0.2 + k * 0.26, 0.255), (0.03, 0.03, 0.03), "Brass") for k in range(3)],
        [((0, 0.46, 0), (1.04, 0.93, 0.5))])
    crib = [P("Base", "Box", (0, 0.35, 0), (0.7, 0.06, 1.3), "PaintWhite"),
            P("Mattress", "Box", (0, 0.42, 0), (0.64, 0.08, 1.24), "Linen"),
            P("Blanket", "Box", (0, 0.47, 0.2), (0.66, 0.03, 0.7), "BlanketBlue"),
            P("Rail L", "Box", (-0.34, 0.95, 0), (0.04, 0.04, 1.3), "PaintWhite"),
            P("Rail R", "Box", (0.34, 0.95, 0), (0.04, 0.04, 1.3), "PaintWhite"),
            P("End F", "Box", (0, 0.55, 0.64), (0.72, 1.0, 0.04), "PaintWhite"),
            P("End B", "Box", (0, 0.6, -0.64), (0.72, 1.1, 0.04), "PaintWhite")]
    for k in range(9):
        z = -0.56 + k * 0.14
        crib += [P(f"Bar L{k + 1}", "Box", (-0.34, 0.66, z), (0.02, 0.58, 0.02), "PaintWhite"),
                 P(f"Bar R{k + 1}", "Box", (0.34, 0.66, z), (0.02, 0.58, 0.02), "PaintWhite")]
    crib += legs(0.7, 1.3, 0.33, 0.05, "PaintWhite", 0.03)
    add("Crib", crib, [((0, 0.5, 0), (0.72, 1.0, 1.3))])
    add("RockingChair", [P("Runner L", "Cylinder", (-0.22, 0.05, 0), (0.05, 0.45, 0.05), "WoodDark", rot=(90, 0, 0)),
                         P("Runner R", "Cylinder", (0.22, 0.05, 0), (0.05, 0.45, 0.05), "WoodDark", rot=(90, 0, 0)),
                         P("Seat", "Box", (0, 0.45, 0), (0.5, 0.04, 0.45), "WoodDark"),
                         P("Back", "Box", (0, 0.85, -0.26), (0.5, 0.8, 0.03), "WoodDark", rot=(-12, 0, 0)),
                         P("Arm L", "Box", (-0.25, 0.65, 0), (0.04, 0.04, 0.45), "WoodDark"),
                         P("Arm R", "Box", (0.25, 0.65, 0), (0.04, 0.04, 0.45), "WoodDark"),
                         P("Shawl", "Box", (0, 1.1, -0.3), (0.45, 0.25, 0.04), "FabricGrey", rot=(-12, 0, 4))] +
        legs(0.5, 0.45, 0.42, 0.035, "WoodDark", 0.03), [((0, 0.55, 0), (0.55, 1.1, 0.6))])
    add("ToyChest", [P("Body", "Box", (0, 0.22, 0), (0.8, 0.44, 0.45), "PaintBlue"),
                     P("Lid", "Box", (0, 0.46, 0), (0.82, 0.05, 0.47), "PaintRed")], [((0, 0.24, 0), (0.82, 0.49, 0.47))])
    add("RockingHorse", [P("Body", "Capsule", (0, 0.55, 0), (0.22, 0.22, 0.6), "PaintWhite", rot=(90, 0, 0)),
                         P("Neck", "Capsule", (0, 0.75, 0.24), (0.12, 0.15, 0.12), "PaintWhite", rot=(30, 0, 0)),
                         P("Head", "Box", (0, 0.86, 0.36), (0.1, 0.12, 0.24), "PaintWhite"),
                         P("Mane", "Box", (0, 0.82, 0.2), (0.04, 0.18, 0.16), "FabricBrown", rot=(30, 0, 0)),
                         P("Saddle", "Box", (0, 0.67, 0), (0.24, 0.04, 0.2), "PaintRed"),
                         P("Runner L", "Cylinder", (-0.15, 0.04, 0), (0.04, 0.5, 0.04), "PaintRed", rot=(90, 0, 0)),
                         P("Runner R", "Cylinder", (0.15, 0.04, 0), (0.04, 0.5, 0.04), "PaintRed", rot=(90, 0, 0))] +
        [P(f"Leg {k + 1}", "Box", ((-0.12 if k % 2 else 0.12), 0.28, (-0.22 if k < 2 else 0.22)), (0.04, 0.45, 0.04), "PaintWhite",
           rot=((10 if k < 2 else -10), 0, 0)) for k in range(4)], [((0, 0.45, 0), (0.4, 0.9, 1.0))])
    add("ToyShelf", [P("Body", "Box", (0, 0.55, 0), (1.0, 1.1, 0.32), "PaintWhite")] +
        [P(f"Toy {k + 1}", ["Sphere", "Box", "Cylinder"][k % 3], (-0.35 + k * 0.14, 1.16, 0), (0.1, 0.1, 0.1),
           ["PaintRed", "PaintBlue", "PaintYellow"][k % 3]) for k in range(6)], [((0, 0.55, 0), (1.0, 1.1, 0.32))])
    bath = [P("Side L", "Box", (-0.35, 0.38, 0), (0.06, 0.5, 1.7), "Enamel"),
            P("Side R", "Box", (0.35, 0.38, 0), (0.06, 0.5, 1.7), "Enamel"),
            P("End F", "Box", (0, 0.38, 0.82), (0.76, 0.5, 0.06), "Enamel"),
            P("End B", "Box", (0, 0.38, -0.82), (0.76, 0.5, 0.06), "Enamel"),
            P("Bottom", "Box", (0, 0.16, 0), (0.66, 0.06, 1.6), "Enamel"),
            P("Water", "Box", (0, 0.3, 0), (0.64, 0.01, 1.58), "Water"),
            P("Tap", "Cylinder", (0, 0.75, -0.78), (0.03, 0.12, 0.03), "Chrome")] + \
        [P(f"Foot {k + 1}", "Sphere", ((-0.3 if k % 2 else 0.3), 0.07, (-0.7 if k < 2 else 0.7)), (0.1, 0.14, 0.1), "Brass") for k in range(4)]
    add("Bathtub", bath, [((0, 0.33, 0), (0.76, 0.66, 1.7))])
    add("Basin", [P("Pedestal", "Cylinder", (0, 0.4, -0.05), (0.16, 0.4, 0.16), "Porcelain"),
                  P("Bowl", "Box", (0, 0.82, 0), (0.55, 0.1, 0.42), "Porcelain"),
                  P("Tap", "Cylinder", (0, 0.93, -0.15), (0.025, 0.06, 0.025), "Chrome")], [((0, 0.43, 0), (0.55, 0.86, 0.42))])
    add("Toilet", [P("Bowl", "Cylinder", (0, 0.2, 0.05), (0.36, 0.2, 0.45), "Porcelain"),
                   P("Seat", "Cylinder", (0, 0.41, 0.05), (0.38, 0.015, 0.46), "WoodDark"),
                   P("Pipe", "Cylinder", (0, 1.1, -0.15), (0.03, 0.6, 0.03), "Chrome"),
                   P("Cistern", "Box", (0, 1.85, -0.12), (0.45, 0.22, 0.18), "Porcelain"),
                   P("Chain", "Cylinder", (0.18, 1.5, -0.05), (0.005, 0.28, 0.005), "Chrome")], [((0, 0.22, 0.05), (0.4, 0.45, 0.5))])
    add("BathCabinet", [P("Body", "Box", (0, 0.45, 0), (0.6, 0.9, 0.35), "PaintWhite"),
                        P("Top", "Box", (0, 0.91, 0), (0.62, 0.02, 0.37), "Marble")], [((0, 0.45, 0), (0.62, 0.92, 0.37))])
    return f


# --- Things the ghost throws ------------------------------------------------------------------------
# Each has its own id and view (set where it is placed), sits on its origin, and is drawn as it
# moves (not merged with the static house).

THROWABLES = {
    # kind: (parts, collider size, impact sound, crashes, throw force)
    "Book": ([("Box", (0, 0.02, 0), (0.16, 0.04, 0.23), "BookRed", (0, 0, 0))], (0.16, 0.04, 0.23), "ImpactWood", False, 6),
    "Cup": ([("Cylinder", (0, 0.045, 0), (0.08, 0.045, 0.08), "Porcelain", (0, 0, 0))], (0.08, 0.09, 0.08), "ImpactGlass", True, 5),
    "Plate": ([("Cylinder", (0, 0.008, 0), (0.24, 0.008, 0.24), "Porcelain", (0, 0, 0))], (0.24, 0.02, 0.24), "ImpactGlass", True, 5),
    "Vase": ([("Cylinder", (0, 0.1, 0), (0.1, 0.1, 0.1), "PorcelainBlue", (0, 0, 0)),
              ("Sphere", (0, 0.1, 0), (0.16, 0.14, 0.16), "PorcelainBlue", (0, 0, 0))], (0.16, 0.2, 0.16), "ImpactGlass", True, 6),
    "Candlestick": ([("Cylinder", (0, 0.01, 0), (0.1, 0.01, 0.1), "Brass", (0, 0, 0)),
                     ("Cylinder", (0, 0.12, 0), (0.025, 0.11, 0.025), "Brass", (0, 0, 0)),
                     ("Cylinder", (0, 0.27, 0), (0.022, 0.05, 0.022), "Wax", (0, 0, 0))], (0.1, 0.32, 0.1), "ImpactWood", False, 6),
    "Bottle": ([("Cylinder", (0, 0.1, 0), (0.07, 0.1, 0.07), "GlassGreen", (0, 0, 0)),
                ("Cylinder", (0, 0.24, 0), (0.025, 0.05, 0.025), "GlassGreen", (0, 0, 0))], (0.07, 0.29, 0.07), "ImpactGlass", True, 6),
    "Inkwell": ([("Box", (0, 0.03, 0), (0.06, 0.06, 0.06), "GlassDark", (0, 0, 0))], (0.06, 0.06, 0.06), "ImpactGlass", True, 5),
    "Pot": ([("Cylinder", (0, 0.07, 0), (0.22, 0.07, 0.22), "Iron", (0, 0, 0)),
             ("Box", (0.18, 0.12, 0), (0.15, 0.02, 0.03), "Iron", (0, 0, 0))], (0.22, 0.14, 0.22), "ImpactWood", False, 7),
    "Jar": ([("Cylinder", (0, 0.07, 0), (0.1, 0.07, 0.1), "Glass", (0, 0, 0)),
             ("Cylinder", (0, 0.145, 0), (0.105, 0.008, 0.105), "Tin", (0, 0, 0))], (0.1, 0.15, 0.1), "ImpactGlass", True, 5),
    "Box": ([("Box", (0, 0.1, 0), (0.3, 0.2, 0.25), "Cardboard", (0, 0, 0))], (0.3, 0.2, 0.25), "ImpactWood", False, 7),
    "Teddy": ([("Sphere", (0, 0.1, 0), (0.18, 0.2, 0.14), "FabricBrown", (0, 0, 0)),
               ("Sphere", (0, 0.25, 0.01), (0.13, 0.12, 0.12), "FabricBrown", (0, 0, 0)),
               ("Sphere", (-0.05, 0.3, 0), (0.05, 0.05, 0.03), "FabricBrown", (0, 0, 0)),
               ("Sphere", (0.05, 0.3, 0), (0.05, 0.05, 0.03), "FabricBrown", (0, 0, 0))], (0.18, 0.32, 0.14), "ImpactWood", False, 5),
    "Blocks": ([("Box", (0, 0.03, 0), (0.06, 0.06, 0.06), "PaintRed", (0, 20, 0)),
                ("Box", (0.07, 0.03, 0.02), (0.06, 0.06, 0.06), "PaintBlue", (0, -10, 0)),
                ("Box", (0.03, 0.09, 0.01), (0.06, 0.06, 0.06), "PaintYellow", (0, 35, 0))], (0.14, 0.12, 0.08), "ImpactWood", False, 5),
    "MusicBox": ([("Box", (0, 0.05, 0), (0.16, 0.1, 0.12), "WoodPiano", (0, 0, 0)),
                  ("Cylinder", (0, 0.115, 0), (0.05, 0.015, 0.05), "Brass", (0, 0, 0))], (0.16, 0.13, 0.12), "ImpactWood", False, 5),
    "Brush": ([("Cylinder", (0, 0.012, 0), (0.03, 0.09, 0.03), "WoodMid", (0, 0, 90))], (0.18, 0.03, 0.04), "ImpactWood", False, 5),
    "Ball": ([("Sphere", (0, 0.1, 0), (0.2, 0.2, 0.2), "PaintRed", (0, 0, 0))], (0.2, 0.2, 0.2), "ImpactWood", False, 6),
}


def throwables():
    out = []
    for kind, (parts, size, impact, crash, force) in THROWABLES.items():
        children = [P(f"Part {k + 1}", prim, c, s, m, rot=rot, static=False) for k, (prim, c, s, m, rot) in enumerate(parts)]
        root = obj(kind, components=[
            comp("ThrowableItem", {"id": 0, "impactSound": "GameSounds/" + impact, "throwForce": force, "isCrashable": crash}),
            comp("NetView", {"viewId": 0}),
            collider((0, size[1] / 2, 0), size),
            sound_source(),
        ], children=children)
        out.append((kind, {"kind": "prefab", "root": root}))
    return out


def all_prefabs():
    """Every prefab of the house: (name, file contents)."""
    out = []
    out.append(door("Door", 0.89, 2.09, 0.045, "DoorWood"))
    out.append(door("FrontDoor", 0.89, 2.09, 0.06, "DoorDark", main=True))
    out.append(hidden_door("HiddenDoor", 0.9, 2.1, 0.11, "wall"))
    out.append(hidden_door("BookcaseDoor", 0.9, 2.2, 0.11, "bookcase"))
    name, wardrobe_prefab, leaf_w = wardrobe()
    out.append(door("WardrobeDoor", leaf_w, 1.98, 0.025, "WoodMid", wardrobe=True, panels=False))
    out.append((name, wardrobe_prefab))
    out.append(light_switch())
    out += lamps()
    out += furniture()
    out += throwables()
    return out
