"""The character skins: figures of primitives with a head, a HandPoint in the right hand, and an
animation controller with idle, walk, "HasTool" and "Death" states (a walk with a tool too)."""

from common import Node, box, shape, tf, write_prefab, write_record

A = "Skins/Animations/"
LIMBS = ["Body/LegL", "Body/LegR", "Body/ArmL", "Body/ArmR"]


def curve(path, prop, keys, component="Transform"):
    return {"path": path, "component": component, "property": prop,
            "curve": {"keys": [{"time": t, "value": v} for t, v in keys]}}


def clip(name, length, loop, legs, arms, body=None):
    """legs/arms: per limb a list of (time, x angle); body: (angle keys, height keys)."""
    curves = []
    for path, keys in zip(LIMBS, legs + arms):
        curves.append(curve(path, "localEulerAngles.x", keys))
    angle, height = body or ([(0, 0), (length, 0)], [(0, 0), (length, 0)])
    curves.append(curve("Body", "localEulerAngles.x", angle))
    curves.append(curve("Body", "localPosition.y", height))
    write_record(A + name + ".json", "AnimationClip", {"length": length, "loop": loop, "curves": curves})
    return A + name


def swing(amplitude, period, phase=1):
    # A pendulum: out at the start, back at the half, out again at the end (flat tangents ease it).
    return [(0, amplitude * phase), (period / 2, -amplitude * phase), (period, amplitude * phase)]


def still(value, length):
    return [(0, value), (length, value)]


def build_animations():
    idle = clip("Idle", 4.0, True,
                [still(0, 4), still(0, 4)],
                [[(0, 2), (2, -2), (4, 2)], [(0, -2), (2, 2), (4, -2)]])
    walk = clip("Walk", 1.0, True,
                [swing(24, 1.0), swing(24, 1.0, -1)],
                [swing(18, 1.0, -1), swing(18, 1.0)])
    held = -65  # the right arm forward, holding the tool out
    has_tool = clip("HasTool", 4.0, True,
                    [still(0, 4), still(0, 4)],
                    [[(0, 2), (2, -2), (4, 2)], [(0, held), (2, held - 3), (4, held)]])
    tool_walk = clip("HasToolWalk", 1.0, True,
                     [swing(24, 1.0), swing(24, 1.0, -1)],
                     [swing(18, 1.0, -1), [(0, held), (0.5, held - 4), (1, held)]])
    death = clip("Death", 0.9, False,
                 [[(0, 0), (0.9, 8)], [(0, 0), (0.9, -6)]],
                 [[(0, 0), (0.9, -150)], [(0, 0), (0.9, -160)]],
                 ([(0, 0), (0.25, -8), (0.9, -90)], [(0, 0), (0.9, 0.13)]))
    states = [("Idle", idle), ("Walk", walk), ("HasTool", has_tool), ("HasToolWalk", tool_walk), ("Death", death)]

    def go(a, b, parameter, mode):
        return {"from": a, "to": b, "conditions": [{"parameter": parameter, "mode": mode}], "duration": 0.15}

    transitions = [
        {"from": "Any", "to": "Death", "conditions": [{"parameter": "Death", "mode": "If"}], "duration": 0.1},
        go("Idle", "Walk", "IsWalking", "If"), go("Walk", "Idle", "IsWalking", "IfNot"),
        go("Idle", "HasTool", "HasTool", "If"), go("HasTool", "Idle", "HasTool", "IfNot"),
        go("Walk", "HasToolWalk", "HasTool", "If"), go("HasToolWalk", "Walk", "HasTool", "IfNot"),
        go("HasTool", "HasToolWalk", "IsWalking", "If"), go("HasToolWalk", "HasTool", "IsWalking", "IfNot"),
    ]
    write_record(A + "Character.json", "AnimatorController", {
        "parameters": [{"name": "IsWalking", "type": "Bool"}, {"name": "HasTool", "type": "Bool"},
                       {"name": "Death", "type": "Trigger"}],
        "states": [{"name": n, "clip": c} for n, c in states],
        "transitions": transitions,
    })
    return A + "Character"


def limb(body, name, pivot, length, radius, cloth, end, end_size, end_material, end_offset=(0, 0, 0)):
    node = body.child(name, transform=tf(pivot))
    shape(node, "Sleeve" if name.startswith("Arm") else "Leg", "Capsule", [0, -length / 2, 0],
          [radius * 2, length / 2, radius * 2], cloth, static=False)
    shape(node, end, "Sphere" if end == "Hand" else "Box",
          [end_offset[0], -length + end_offset[1], end_offset[2]], end_size, end_material, static=False)
    return node


def figure(name, sex, s, skin, coat, legs, hair, extras, controller):
    root = Node(name)
    body = root.child("Body")
    root.add("SkinData", _skinHead=body.path + "/Head", _sex=sex)
    root.add("Animator", controller=controller)
    female = sex == "Female"
    waist = 0.92
    box(body, "Hips", [0, waist + 0.05, 0], [0.34, 0.16, 0.21], legs if not female else coat, static=False)
    box(body, "Torso", [0, 1.28, 0], [0.38 if female else 0.42, 0.5, 0.24], coat, static=False)
    shape(body, "Neck", "Cylinder", [0, 1.56, 0], [0.1, 0.04, 0.1], skin, static=False)
    shape(body, "Head", "Sphere", [0, 1.67, 0], [0.21, 0.25, 0.23], skin, static=False)
    for side in (-1, 1):
        shape(body, "Eye" + ("L" if side < 0 else "R"), "Sphere", [0.045 * side, 1.69, 0.105], [0.028] * 3,
              s["eye"], static=False)
    shape(body, "Nose", "Sphere", [0, 1.655, 0.115], [0.035, 0.05, 0.04], skin, static=False)
    leg_cloth = legs
    for side, tag in ((-1, "L"), (1, "R")):
        limb(body, "Leg" + tag, [0.095 * side, waist, 0], 0.82, 0.07, leg_cloth, "Shoe", [0.12, 0.08, 0.25],
             s["shoe"], (0, -0.03, 0.04))
    for side, tag in ((-1, "L"), (1, "R")):
        arm = limb(body, "Arm" + tag, [(0.235 if female else 0.255) * side, 1.49, 0], 0.56, 0.055, coat, "Hand",
                   [0.09, 0.1, 0.09], skin)
        if tag == "R":
            arm.child("HandPoint", transform=tf([0, -0.6, 0.06]))
    if female:
        shape(body, "Skirt", "Cylinder", [0, 0.78, 0], [0.42, 0.2, 0.3], legs, static=False)
    hair(body)
    extras(body)
    write_prefab("Skins/" + name + ".json", root)


def build(s):
    controller = build_animations()

    def flat_cap(body):
        shape(body, "Cap", "Cylinder", [0, 1.77, 0.01], [0.23, 0.035, 0.25], s["cap"], static=False)
        box(body, "Peak", [0, 1.755, 0.13], [0.2, 0.02, 0.08], s["cap"], static=False)

    def tweed_extras(body):
        box(body, "Lapel", [0, 1.42, 0.125], [0.12, 0.2, 0.01], s["scarf"], static=False)

    def beanie(body):
        shape(body, "Beanie", "Sphere", [0, 1.74, -0.005], [0.225, 0.17, 0.24], s["beanie"], static=False)

    def parka_extras(body):
        box(body, "Glasses", [0, 1.695, 0.118], [0.15, 0.025, 0.01], s["glasses"], static=False)
        box(body, "Zip", [0, 1.28, 0.122], [0.015, 0.46, 0.01], s["glasses"], static=False)

    def bun(body):
        shape(body, "Hair", "Sphere", [0, 1.7, -0.02], [0.225, 0.24, 0.24], s["hairAuburn"], static=False)
        shape(body, "Bun", "Sphere", [0, 1.74, -0.13], [0.1, 0.1, 0.1], s["hairAuburn"], static=False)

    def coat_extras(body):
        for y in (1.38, 1.26, 1.14):
            shape(body, "Button", "Sphere", [0.06, y, 0.123], [0.025] * 3, s["shoe"], static=False)
        box(body, "Collar", [0, 1.5, 0.06], [0.3, 0.06, 0.16], s["bottle"], static=False)

    def grey_long(body):
        shape(body, "Hair", "Sphere", [0, 1.69, -0.025], [0.23, 0.25, 0.245], s["hairGrey"], static=False)
        box(body, "HairBack", [0, 1.56, -0.09], [0.2, 0.2, 0.06], s["hairGrey"], static=False)

    def cardigan_extras(body):
        box(body, "Shawl", [0, 1.47, 0.01], [0.44, 0.08, 0.27], s["scarf"], static=False)

    figure("Arthur", "Male", s, s["skinLight"], s["tweed"], s["trousers"], flat_cap, tweed_extras, controller)
    figure("Beatrice", "Female", s, s["skinWarm"], s["bottle"], s["skirt"], bun, coat_extras, controller)
    figure("Clement", "Male", s, s["skinDeep"], s["navy"], s["khaki"], beanie, parka_extras, controller)
    figure("Dorothy", "Female", s, s["skinLight"], s["maroon"], s["trousers"], grey_long, cardigan_extras,
           controller)
