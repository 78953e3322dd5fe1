"""The 3D sets behind the menus, from primitives (docs: ART-DIRECTION): the study of the house at
night for the start screen, the attic stage of character creation, the parlour where a team stands,
and the drive with the truck for the lobby."""

from common import Node, box, light, shape, tf

WARM = [1.0, 0.78, 0.52, 1]
MOON = [0.55, 0.65, 0.95, 1]


def shell(room, m, width, depth, height, wallpaper, window=None, door=None, wall=0.12):
    """Floor, ceiling, skirting and four walls; `window` (wall, centre, width, sill, height) and `door`
    (wall, centre, width) cut openings in the east ("E") or north ("N") wall."""
    hw, hd = width / 2.0, depth / 2.0
    box(room, "Floor", [0, -0.05, 0], [width, 0.1, depth], m["floor"])
    box(room, "Ceiling", [0, height + 0.05, 0], [width, 0.1, depth], m["ceiling"])

    def wall_with(name, along_x, fixed, length, opening, solid_mat):
        # along_x: the wall runs along x at z=fixed; else along z at x=fixed.
        def part(part_name, centre, size_along, y, h):
            if along_x:
                box(room, part_name, [centre, y, fixed], [size_along, h, wall], solid_mat)
            else:
                box(room, part_name, [fixed, y, centre], [wall, h, size_along], solid_mat)
        if not opening:
            part(name, 0, length + (wall * 2 if along_x else 0), height / 2, height)
            return
        centre, width_open, bottom, top = opening
        left = centre - width_open / 2 + length / 2
        right = length / 2 - (centre + width_open / 2)
        part(name + "A", -length / 2 + left / 2, left, height / 2, height)
        part(name + "B", length / 2 - right / 2, right, height / 2, height)
        if bottom > 0:
            part(name + "Below", centre, width_open, bottom / 2, bottom)
        part(name + "Above", centre, width_open, (top + height) / 2, height - top)

    win = window or {}
    opening_e = (win["centre"], win["width"], win["sill"], win["sill"] + win["height"]) if win.get("wall") == "E" else None
    opening_n = (door["centre"], door["width"], 0, 2.1) if door and door.get("wall") == "N" else None
    if win.get("wall") == "N":
        opening_n = (win["centre"], win["width"], win["sill"], win["sill"] + win["height"])
    wall_with("WallSouth", True, -hd - wall / 2, width, None, wallpaper)
    wall_with("WallNorth", True, hd + wall / 2, width, opening_n, wallpaper)
    wall_with("WallWest", False, -hw - wall / 2, depth, None, wallpaper)
    wall_with("WallEast", False, hw + wall / 2, depth, opening_e, wallpaper)
    box(room, "SkirtingSouth", [0, 0.06, -hd + 0.01], [width, 0.12, 0.02], m["skirting"])
    box(room, "SkirtingWest", [-hw + 0.01, 0.06, 0], [0.02, 0.12, depth], m["skirting"])
    if not opening_e:
        box(room, "SkirtingEast", [hw - 0.01, 0.06, 0], [0.02, 0.12, depth], m["skirting"])
    return hw, hd


def window_dressing(room, m, x, z, sill, w, h, facing_x=True):
    """Frame, bars and the night outside a window in the east wall at x."""
    if facing_x:
        box(room, "WindowSill", [x - 0.06, sill, z], [0.22, 0.04, w + 0.12], m["wood"])
        box(room, "WindowBar", [x, sill + h / 2, z], [0.04, h, 0.04], m["wood"])
        box(room, "WindowBarCross", [x, sill + h * 0.55, z], [0.04, 0.04, w], m["wood"])
        box(room, "NightSky", [x + 1.4, sill + h / 2, z], [0.1, h + 2, w + 3], m["night"])
        shape(room, "Moon", "Sphere", [x + 1.3, sill + h * 0.8, z + 0.25], [0.14] * 3, m["moon"])
        box(room, "CurtainA", [x - 0.1, sill + h / 2 + 0.1, z - w / 2 - 0.15], [0.05, h + 0.6, 0.3], m["velvet"])
        box(room, "CurtainB", [x - 0.1, sill + h / 2 + 0.1, z + w / 2 + 0.15], [0.05, h + 0.6, 0.3], m["velvet"])


def lamp(parent, name, m, position, intensity, rng, standing=False, table=False):
    node = parent.child(name, transform=tf(position))
    shape(node, "Bulb", "Sphere", [0, 0, 0], [0.09] * 3, m["bulb"], static=False)
    if standing or table:
        shape(node, "Shade", "Cylinder", [0, 0.05, 0], [0.32, 0.1, 0.32], m["shade"], static=False)
        stand = 1.55 if standing else 0.3
        shape(node, "Stand", "Cylinder", [0, -stand / 2, 0], [0.035, stand / 2, 0.035], m["brass"], static=False)
        shape(node, "Foot", "Cylinder", [0, -stand, 0], [0.22 if standing else 0.14, 0.015, 0.22 if standing else 0.14],
              m["brass"], static=False)
    else:
        shape(node, "Cord", "Cylinder", [0, 0.25, 0], [0.015, 0.2, 0.015], m["iron"], static=False)
    node.add("Light", type="Point", color=WARM, intensity=intensity, range=rng)
    return node


def moonlight(parent, position, target_dir, intensity=2.0, rng=8, angle=55):
    node = parent.child("Moonlight", transform=tf(position))
    node.add("Light", type="Spot", color=MOON, intensity=intensity, range=rng, spotAngle=angle, innerSpotAngle=25)
    node.transform["rotation"] = target_dir
    return node


def dust(parent, m, position, rotation):
    node = parent.child("Dust", transform=tf(position, rotation))
    node.add("ParticleSystem", material=m["dust"], startColor=[0.5, 0.55, 0.7, 0.5], endColor=[0.5, 0.55, 0.7, 0],
             startSize=0.012, endSize=0.02, startSpeed=0.2, startLifetime=7, emissionRate=12, shapeAngle=14,
             shapeRadius=0.5, gravity=-0.001, maxParticles=100, seed=7)
    return node


def bookshelf(parent, m, name, position, rotation, width=1.2, height=2.0):
    node = parent.child(name, transform=tf(position, rotation))
    box(node, "Back", [0, height / 2, -0.14], [width, height, 0.03], m["darkWood"])
    for side in (-1, 1):
        box(node, "Side", [side * width / 2, height / 2, 0], [0.04, height, 0.3], m["darkWood"])
    books = [m["book1"], m["book2"], m["book3"], m["paper"]]
    for level in range(5):
        y = 0.05 + level * (height / 5)
        box(node, "Shelf", [0, y, 0], [width, 0.03, 0.3], m["darkWood"])
        x = -width / 2 + 0.06
        i = level * 3
        while x < width / 2 - 0.12 and level < 4:
            w = 0.04 + ((i * 7) % 5) * 0.012
            h = 0.22 + ((i * 5) % 4) * 0.03
            lean = 8 if i % 9 == 4 else 0
            box(node, "Book", [x + w / 2, y + 0.015 + h / 2, 0.02], [w, h, 0.2], books[i % 4], rotation=[0, 0, lean])
            x += w + 0.006
            i += 1
    return node


def armchair(parent, m, name, position, rotation):
    node = parent.child(name, transform=tf(position, rotation))
    box(node, "Seat", [0, 0.38, 0], [0.8, 0.2, 0.75], m["velvet"])
    box(node, "Back", [0, 0.8, -0.32], [0.8, 0.75, 0.16], m["velvet"])
    for side in (-1, 1):
        box(node, "Arm", [side * 0.4, 0.56, 0.02], [0.14, 0.3, 0.72], m["velvet"])
        for front in (-1, 1):
            box(node, "Leg", [side * 0.33, 0.14, front * 0.3], [0.06, 0.28, 0.06], m["darkWood"])
    return node


def desk(parent, m, name, position, rotation):
    node = parent.child(name, transform=tf(position, rotation))
    box(node, "Top", [0, 0.76, 0], [1.3, 0.05, 0.65], m["wood"])
    for sx in (-1, 1):
        for sz in (-1, 1):
            box(node, "Leg", [sx * 0.6, 0.37, sz * 0.28], [0.06, 0.74, 0.06], m["wood"])
    box(node, "Drawers", [0.4, 0.58, 0], [0.45, 0.3, 0.6], m["darkWood"])
    box(node, "Papers", [-0.2, 0.79, 0.05], [0.32, 0.01, 0.24], m["paper"], rotation=[0, 12, 0])
    box(node, "Journal", [0.15, 0.8, -0.05], [0.2, 0.03, 0.27], m["book1"], rotation=[0, -8, 0])
    return node


def study(m):
    """The start screen: a study at night, the desk lamp on, moonlight through the window."""
    room = Node("Study")
    width, depth, height = 5.0, 4.4, 2.7
    hw, hd = shell(room, m, width, depth, height, m["wallpaper"],
                   window={"wall": "E", "centre": 0.5, "width": 1.2, "sill": 0.9, "height": 1.3},
                   door={"wall": "N", "centre": -1.4, "width": 0.9})
    window_dressing(room, m, hw + 0.06, 0.5, 0.9, 1.2, 1.3)
    # The door stands ajar on the dark corridor.
    box(room, "DoorFrameL", [-1.89, 1.05, hd - 0.01], [0.08, 2.1, 0.06], m["wood"])
    box(room, "DoorFrameR", [-0.91, 1.05, hd - 0.01], [0.08, 2.1, 0.06], m["wood"])
    box(room, "DoorFrameTop", [-1.4, 2.14, hd - 0.01], [1.06, 0.08, 0.06], m["wood"])
    box(room, "Door", [-1.72, 1.05, hd + 0.38], [0.04, 2.08, 0.86], m["darkWood"], rotation=[0, -22, 0])
    box(room, "Corridor", [-1.4, 1.2, hd + 1.8], [2.4, 2.4, 0.1], m["darkness"])
    desk(room, m, "Desk", [1.55, 0, 1.45], [0, -90, 0])
    lamp(room, "DeskLamp", m, [1.5, 1.12, 1.75], 1.9, 3.8, table=True)
    shape(room, "Chair", "Box", [1.0, 0.45, 1.4], [0.45, 0.05, 0.45], m["wood"])
    box(room, "ChairBack", [0.8, 0.72, 1.4], [0.04, 0.5, 0.45], m["wood"])
    bookshelf(room, m, "Shelf", [-2.3, 0, 0.3], [0, 90, 0], width=1.6)
    armchair(room, m, "Armchair", [-1.2, 0, -1.3], [0, 35, 0])
    box(room, "Rug", [-0.3, 0.005, 0.2], [2.4, 0.01, 1.7], m["rug"])
    box(room, "Picture", [0.3, 1.65, hd - 0.02], [0.7, 0.5, 0.03], m["darkWood"])
    box(room, "Canvas", [0.3, 1.65, hd - 0.04], [0.6, 0.4, 0.01], m["book2"])
    lamp(room, "CeilingLamp", m, [0.2, height - 0.35, 0.4], 0.35, 4.0)
    moonlight(room, [hw + 0.7, 2.6, 0.5], [38, -96, 0], intensity=2.2, rng=7)
    dust(room, m, [hw + 0.2, 2.0, 0.5], [38, -96, 0])
    return room


def stage(m):
    """Character creation: a long attic floor under bare bulbs; the Operator carries the camera and a
    soft light along the row of characters (they stand 1.5 m apart along +X, facing -Z)."""
    root = Node("CharacterStage")
    length = 16.0
    box(root, "Floor", [length / 2 - 2, -0.05, 0.5], [length + 4, 0.1, 8], m["floor"])
    box(root, "BackWall", [length / 2 - 2, 1.6, 2.2], [length + 4, 3.2, 0.12], m["wallpaperRose"])
    box(root, "Beam", [length / 2 - 2, 2.6, 1.4], [length + 4, 0.18, 0.2], m["darkWood"])
    for i in range(12):
        x = -1.5 + i * 1.5
        box(root, "Rafter", [x, 2.9, 0.8], [0.14, 0.14, 3.2], m["darkWood"], rotation=[-18, 0, 0])
        if i % 2 == 0:
            lamp(root, "Bulb%d" % i, m, [x + 0.75, 2.35, 0.6], 0.9, 3.4)
    box(root, "Ceiling", [length / 2 - 2, 3.3, 0.5], [length + 4, 0.1, 8], m["ceiling"])
    for i in range(8):
        x = -0.75 + i * 3.0
        box(root, "Trunk%d" % i, [x, 0.3, 1.75], [0.8, 0.6, 0.5], m["darkWood"], rotation=[0, (i * 13) % 20 - 10, 0])
    box(root, "Rug", [length / 2 - 2, 0.005, 0.2], [length, 0.01, 1.2], m["rug"])
    operator = root.child("Operator", tag="Operator")
    eye = operator.child("Eye", tag="MainCamera", transform=tf([0, 1.28, -4.3], [4.5, 0, 0]))
    eye.add("Camera", fieldOfView=45, clearFlags="SolidColor", backgroundColor=[0.02, 0.02, 0.03, 1],
            farClipPlane=60)
    eye.add("AudioListener")
    key = operator.child("KeyLight", transform=tf([0.9, 2.6, -1.4], [45, -30, 0]))
    key.add("Light", type="Spot", color=[1.0, 0.86, 0.68, 1], intensity=2.4, range=6, spotAngle=45,
            innerSpotAngle=20)
    rim = operator.child("RimLight", transform=tf([-1.2, 2.2, 1.4], [30, 140, 0]))
    rim.add("Light", type="Spot", color=MOON, intensity=1.4, range=5, spotAngle=50, innerSpotAngle=25)
    return root


def parlour(m):
    """Where a team stands: the parlour, a low fire in the grate, moonlight at the window, four places
    in a shallow arc facing the camera."""
    root = Node("PlayersRoom", transform=tf([0, 0, -60]))
    room = root.child("Room")
    width, depth, height = 6.4, 6.4, 2.7
    hw, hd = shell(room, m, width, depth, height, m["wallpaperRose"],
                   window={"wall": "E", "centre": 0.4, "width": 1.2, "sill": 0.9, "height": 1.3})
    window_dressing(room, m, hw + 0.06, 0.4, 0.9, 1.2, 1.3)
    # The fireplace in the north wall.
    fire = room.child("Fireplace", transform=tf([0, 0, hd - 0.2]))
    box(fire, "Surround", [0, 0.6, 0], [1.6, 1.2, 0.4], m["stone"])
    box(fire, "Mantel", [0, 1.24, -0.05], [1.9, 0.08, 0.5], m["darkWood"])
    box(fire, "Grate", [0, 0.38, -0.12], [0.9, 0.7, 0.2], m["darkness"])
    box(fire, "Embers", [0, 0.12, -0.16], [0.7, 0.1, 0.16], m["embers"], static=False)
    for x, h in ((-0.6, 0.22), (0.55, 0.18), (0.1, 0.3)):
        box(fire, "Candlestick", [x, 1.28 + h / 2, -0.05], [0.05, h, 0.05], m["brass"])
    glow = fire.child("Glow", transform=tf([0, 0.45, -0.6]))
    glow.add("Light", type="Point", color=[1.0, 0.55, 0.25, 1], intensity=1.6, range=5.5)
    glow.add("Animator", controller="Prefabs/Animations/FireFlickerController")
    embers = fire.child("Sparks", transform=tf([0, 0.2, -0.2], [-90, 0, 0]))
    embers.add("ParticleSystem", material=m["smoke"], startColor=[1, 0.6, 0.25, 0.8], endColor=[1, 0.4, 0.1, 0],
               startSize=0.015, endSize=0.005, startSpeed=0.35, startLifetime=1.6, emissionRate=6, shapeAngle=12,
               shapeRadius=0.3, gravity=-0.02, maxParticles=30, seed=3)
    box(room, "Picture", [0, 1.85, hd - 0.03], [0.9, 0.6, 0.03], m["darkWood"])
    box(room, "Portrait", [0, 1.85, hd - 0.05], [0.76, 0.46, 0.01], m["book1"])
    bookshelf(room, m, "Shelf", [-2.7, 0, 1.0], [0, 90, 0], width=1.4)
    armchair(room, m, "Armchair", [2.4, 0, 2.2], [0, -145, 0])
    lamp(room, "StandingLamp", m, [-2.5, 1.6, 2.5], 0.8, 3.5, standing=True)
    box(room, "Rug", [0, 0.005, 1.4], [3.8, 0.01, 2.6], m["rug"])
    moonlight(room, [hw + 0.7, 2.6, 0.4], [40, -100, 0], intensity=1.6, rng=7)
    # A lamp near the camera lights the team's faces.
    lamp(room, "TableLamp", m, [-1.9, 1.05, -1.6], 1.2, 5.0, table=True)
    box(room, "SideTable", [-1.9, 0.37, -1.6], [0.5, 0.74, 0.5], m["darkWood"])
    # The four places, and the camera facing them.
    places = root.child("Places")
    slots = []
    for i, (x, z, yaw) in enumerate(((-1.65, 1.0, 194), (-0.55, 1.4, 185), (0.55, 1.4, 175), (1.65, 1.0, 166))):
        slots.append(places.child("Place%d" % (i + 1), transform=tf([x, 0, z], [0, yaw, 0])))
    eye = root.child("Camera", tag="MainCamera", transform=tf([0, 1.7, -2.9], [9, 0, 0]))
    eye.add("Camera", fieldOfView=55, clearFlags="SolidColor", backgroundColor=[0.01, 0.01, 0.015, 1],
            farClipPlane=40)
    eye.add("AudioListener")
    root.add("PlayersRoom", positions=[s.path for s in slots], camera=eye.path)
    return root


def tree(parent, m, name, position, height, lean):
    node = parent.child(name, transform=tf(position, [0, lean * 7, lean]))
    shape(node, "Trunk", "Cylinder", [0, height / 2, 0], [0.35, height / 2, 0.35], m["bark"])
    for i in range(5):
        y = height * (0.45 + i * 0.11)
        angle = (i * 73) % 360
        box(node, "Branch", [0, y, 0], [0.09, 0.09, 1.6 - i * 0.2], m["bark"], rotation=[-35 - i * 6, angle, 0])
    return node


def drive(m):
    """The lobby's view: the gravel drive at night, the truck with its doors open and its monitors
    glowing, dead trees, a fence, and the house far off with one lit window. Seen from the origin
    (the plain camera the lobby makes again after a team is left looks the same way)."""
    root = Node("Drive", transform=tf([0, -1.65, 0]))
    box(root, "Ground", [0, -0.05, 30], [120, 0.1, 90], m["grass"])
    box(root, "Gravel", [0.5, 0.0, 20], [5, 0.02, 40], m["gravel"], rotation=[0, 4, 0])
    truck = root.child("Truck", transform=tf([6.8, 0, 11], [0, 205, 0]))
    box(truck, "Body", [0, 1.55, 0], [2.2, 2.3, 4.6], m["van"])
    box(truck, "Cab", [0, 1.2, -2.9], [2.1, 1.6, 1.3], m["van"])
    box(truck, "Windscreen", [0, 1.55, -3.56], [1.8, 0.6, 0.02], m["glass"], rotation=[-12, 0, 0])
    box(truck, "Inside", [0, 1.55, 2.31], [2.0, 2.1, 0.02], m["truckWarm"])
    box(truck, "DoorL", [-1.3, 1.55, 2.8], [0.05, 2.1, 1.08], m["van"], rotation=[0, 10, 0])
    box(truck, "DoorR", [1.3, 1.55, 2.8], [0.05, 2.1, 1.08], m["van"], rotation=[0, -10, 0])
    box(truck, "MonitorA", [-0.45, 1.75, 2.34], [0.55, 0.38, 0.03], m["monitor"], static=False)
    box(truck, "MonitorB", [0.45, 1.75, 2.34], [0.55, 0.38, 0.03], m["monitorBlue"], static=False)
    box(truck, "Shelf", [0, 1.2, 2.45], [1.8, 0.05, 0.25], m["iron"])
    for x, z in ((-1.05, -2.6), (1.05, -2.6), (-1.05, 1.4), (1.05, 1.4)):
        shape(truck, "Wheel", "Cylinder", [x, 0.42, z], [0.84, 0.12, 0.84], m["tyre"], rotation=[0, 0, 90])
    inside = truck.child("InsideLight", transform=tf([0, 2.2, 3.2]))
    inside.add("Light", type="Point", color=[0.95, 0.85, 0.7, 1], intensity=1.8, range=5)
    # The house on the rise.
    house = root.child("House", transform=tf([-26, 0, 36], [0, 25, 0]))
    box(house, "Walls", [0, 3.2, 0], [12, 6.4, 8], m["houseWall"])
    box(house, "RoofA", [0, 7.4, -2.1], [12.6, 0.3, 5.2], m["roof"], rotation=[-32, 0, 0])
    box(house, "RoofB", [0, 7.4, 2.1], [12.6, 0.3, 5.2], m["roof"], rotation=[32, 0, 0])
    box(house, "Chimney", [3.5, 8.6, 0.5], [0.8, 2.4, 0.8], m["stone"])
    box(house, "Porch", [0, 1.4, -4.5], [3.4, 0.15, 1.6], m["roof"])
    box(house, "Door", [0, 1.05, -4.02], [1.0, 2.1, 0.05], m["darkness"])
    for i, (x, y, lit) in enumerate(((-3.8, 1.8, False), (3.8, 1.8, False), (-3.8, 4.7, True), (3.8, 4.7, False),
                                     (0, 4.7, False))):
        box(house, "Window%d" % i, [x, y, -4.02], [1.1, 1.4, 0.05], m["windowLit"] if lit else m["darkness"])
    glow = house.child("LitRoom", transform=tf([-3.8, 4.7, -4.6]))
    glow.add("Light", type="Point", color=WARM, intensity=0.9, range=4)
    for i, (x, z, h, lean) in enumerate(((-9, 12, 6.5, 6), (-14, 21, 8, -4), (11, 19, 7, -8), (15, 27, 9, 3),
                                         (-20, 28, 7.5, 5), (-6, 30, 6, -6))):
        tree(root, m, "DeadTree%d" % i, [x, 0, z], h, lean)
    for i in range(14):
        box(root, "FencePost", [-9 + i * 1.4, 0.5, 15], [0.1, 1.0, 0.1], m["fence"], rotation=[0, 0, (i * 7) % 9 - 4])
    box(root, "FenceRail", [0, 0.8, 15], [19, 0.08, 0.05], m["fence"])
    shape(root, "Moon", "Sphere", [-38, 30, 70], [3.6] * 3, m["moon"])
    moon = root.child("Moonlight", transform=tf([0, 10, 0], [28, 160, 0]))
    moon.add("Light", type="Directional", color=MOON, intensity=0.8)
    return root
