"""Shadow Hill House, as a level designer describes it: the spaces of each floor, the doors and
windows in their walls, what stands in each room, and the grounds around the house.

House-local coordinates, in metres: x runs east (0 at the west wall's centre line, 14 at the east
wall's), z runs north (0 at the front wall, 10 at the back wall), y up from the ground floor's
finished floor. Rectangles are (x0, z0, x1, z1) on the walls' centre lines; a wall stands on every
line where two different spaces meet (or a space meets the outside), unless a boundary below says
the line is open or carries a rail. Doors and windows name the line they sit on and where their
centre is along it. Things in rooms stand on the room's floor; their y is height above it.
"""

# --- The building -------------------------------------------------------------------------------

STOREY = 2.88          # floor to floor: 16 risers of 18 cm
CEILING = 2.70         # floor to ceiling
SLAB = STOREY - CEILING
EXTERIOR_WALL = 0.30
INTERIOR_WALL = 0.12
LEVELS = {-1: -STOREY, 0: 0.0, 1: STOREY}
FOOTPRINT = (0.0, 0.0, 14.0, 10.0)
BASEMENT = (5.0, 4.9, 14.0, 10.0)   # the part of the footprint with a cellar below

# World placement: the truck stands on the drive with its rear at the store's fixed spawn point
# (-92.52, 2.43, 2.0); the front door faces it, 12 m up the drive.
GROUND_Y = 1.62                      # the yard; the truck's cargo floor is 0.70 m above it
HOUSE_ORIGIN = (-100.02, GROUND_Y + 3 * 0.18, 14.5)   # three porch steps up from the yard

# Spaces: (name, level, rects, finishes). `room` names the room a space belongs to when it is part
# of a larger one (the pantry is the kitchen's); `haven` marks a closet that hides a player.
WALLS = {  # wall finish -> material
    "green": "WallpaperGreen", "rose": "WallpaperRose", "ochre": "WallpaperOchre", "study": "WallpaperStudy",
    "blue": "WallpaperBlue", "grey": "WallpaperGrey", "yellow": "WallpaperYellow", "mauve": "WallpaperMauve",
    "tiles": "WallTiles", "brick": "CellarBrick",
}

SPACES = [
    # The cellar, below the back half of the house.
    dict(name="Cellar", level=-1, rects=[(6.1, 4.9, 11.0, 10.0), (5.0, 8.8, 6.1, 10.0)],
         walls="brick", floor="Concrete", ceiling="CellarCeiling"),
    dict(name="Coal Cellar", level=-1, rects=[(11.0, 4.9, 14.0, 10.0)],
         walls="brick", floor="Concrete", ceiling="CellarCeiling"),
    # The stair shaft: the main stair rises south above the cellar stair, which falls north.
    dict(name="Staircase", levels=[-1, 0, 1], rects=[(5.0, 4.9, 6.1, 8.8)],
         walls="ochre", wall_by_level={-1: "brick"}, floor=None, ceiling="Plaster"),

    # Ground floor.
    dict(name="Living Room", level=0, rects=[(0.0, 0.0, 5.0, 5.5)], walls="green", floor="FloorOak", ceiling="Plaster"),
    dict(name="Dining Room", level=0, rects=[(0.0, 5.5, 5.0, 10.0)], walls="rose", floor="FloorOak", ceiling="Plaster"),
    dict(name="Hall", level=0, rects=[(6.1, 0.0, 9.0, 10.0), (5.0, 0.0, 6.1, 4.9), (5.0, 8.8, 6.1, 10.0)],
         walls="ochre", floor="FloorHall", ceiling="Plaster"),
    dict(name="Study", level=0, rects=[(9.0, 0.0, 14.0, 4.0)], walls="study", floor="FloorOak", ceiling="Plaster"),
    dict(name="Pantry", level=0, rects=[(9.0, 4.0, 11.0, 5.5)], room="Kitchen", haven=True,
         walls="tiles", floor="FloorKitchen", ceiling="Plaster"),
    dict(name="Hidden Chapel", level=0, rects=[(11.0, 4.0, 14.0, 5.5)], walls="mauve", floor="FloorPine",
         ceiling="Plaster"),
    dict(name="Kitchen", level=0, rects=[(9.0, 5.5, 14.0, 10.0)], walls="tiles", floor="FloorKitchen", ceiling="Plaster"),

    # Upper floor.
    dict(name="Master Bedroom", level=1, rects=[(0.0, 0.0, 5.0, 5.5)], walls="rose", floor="FloorPine", ceiling="Plaster"),
    dict(name="Guest Bedroom", level=1, rects=[(0.0, 5.5, 5.0, 10.0)], walls="grey", floor="FloorPine", ceiling="Plaster"),
    dict(name="Landing", level=1, rects=[(6.1, 2.2, 9.0, 10.0), (5.0, 1.1, 6.1, 4.9), (5.0, 8.8, 6.1, 10.0)],
         walls="ochre", floor="FloorOak", ceiling="Plaster"),
    dict(name="Linen Closet", level=1, rects=[(5.0, 0.0, 6.1, 1.1)], room="Landing", haven=True,
         walls="ochre", floor="FloorOak", ceiling="Plaster"),
    dict(name="Sealed Room", level=1, rects=[(6.1, 0.0, 9.0, 2.2)], walls="mauve", floor="FloorPine", ceiling="Plaster"),
    dict(name="Nursery", level=1, rects=[(9.0, 0.0, 14.0, 4.0)], walls="blue", floor="FloorPine", ceiling="Plaster"),
    dict(name="Bathroom", level=1, rects=[(9.0, 4.0, 14.0, 6.5)], walls="tiles", floor="FloorBath", ceiling="Plaster"),
    dict(name="Child's Bedroom", level=1, rects=[(9.0, 6.5, 14.0, 10.0)], walls="yellow", floor="FloorPine",
         ceiling="Plaster"),
]

# Lines where two spaces meet without a wall: "open" (nothing) or "rail" (a banister).
BOUNDARIES = [
    dict(level=-1, line="x=6.1", span=(4.9, 8.8), kind="rail"),   # the cellar stair's open side
    dict(level=-1, line="z=8.8", span=(5.0, 6.1), kind="open"),   # the foot of the cellar stair
    dict(level=0, line="z=8.8", span=(5.0, 6.1), kind="open"),    # the foot of the main stair
    dict(level=1, line="x=6.1", span=(4.9, 8.8), kind="rail"),    # the well's banister
    dict(level=1, line="z=8.8", span=(5.0, 6.1), kind="rail"),
    dict(level=1, line="z=4.9", span=(5.0, 6.1), kind="open"),    # the head of the main stair
]

# Doors: the line they stand in, their centre along it, the space they swing into, and which end
# of the opening carries the hinge ("low": the end with the smaller coordinate). Kinds: "door",
# "front" (a main door of the house), "hidden" (the secret door of a candidate hidden room, with
# the look of the wall around it or of a bookcase).
DOORS = [
    dict(id=101, level=0, line="z=0", at=7.5, into="Hall", hinge="low", kind="front", name="Front Door"),
    dict(id=102, level=0, line="x=5", at=2.5, into="Living Room", hinge="low", name="Living Room Door"),
    dict(id=103, level=0, line="z=5.5", at=3.8, into="Dining Room", hinge="high", name="Dining Room Door"),
    dict(id=104, level=0, line="x=5", at=9.4, into="Dining Room", hinge="high", name="Dining Hall Door"),
    dict(id=105, level=0, line="x=9", at=2.0, into="Study", hinge="low", name="Study Door"),
    dict(id=106, level=0, line="x=9", at=7.3, into="Kitchen", hinge="high", name="Kitchen Door"),
    dict(id=107, level=0, line="z=5.5", at=10.0, into="Kitchen", hinge="low", name="Pantry Door", haven="Pantry"),
    dict(id=108, level=0, line="z=10", at=12.8, into="Kitchen", hinge="high", kind="front", name="Back Door"),
    dict(id=109, level=0, line="z=4.9", at=5.55, into="Hall", hinge="low", name="Cellar Door"),
    dict(id=110, level=0, line="z=4", at=12.5, into="Hidden Chapel", hinge="low", kind="hidden", look="bookcase",
         name="Bookcase Door"),
    dict(id=111, level=-1, line="x=11", at=7.5, into="Coal Cellar", hinge="low", kind="hidden", look="wall",
         name="Coal Cellar Door"),
    dict(id=112, level=1, line="x=5", at=3.6, into="Master Bedroom", hinge="low", name="Master Bedroom Door"),
    dict(id=113, level=1, line="x=5", at=9.4, into="Guest Bedroom", hinge="high", name="Guest Bedroom Door"),
    dict(id=114, level=1, line="x=9", at=3.0, into="Nursery", hinge="low", name="Nursery Door"),
    dict(id=115, level=1, line="x=9", at=5.25, into="Bathroom", hinge="low", name="Bathroom Door"),
    dict(id=116, level=1, line="x=9", at=7.6, into="Child's Bedroom", hinge="high", name="Child's Bedroom Door"),
    dict(id=117, level=1, line="z=2.2", at=7.6, into="Sealed Room", hinge="high", kind="hidden", look="wall",
         name="Sealed Room Door"),
    dict(id=118, level=1, line="z=1.1", at=5.55, into="Landing", hinge="low", name="Linen Closet Door", haven="Linen Closet"),
]

# Windows: line, centre, width, sill height and height (m). "boarded" nails planks over one;
# "glass" picks its glazing.
WINDOWS = [
    dict(level=0, line="z=0", at=1.4, width=1.2), dict(level=0, line="z=0", at=3.6, width=1.2),
    dict(level=0, line="x=0", at=3.6, width=1.4),
    dict(level=0, line="x=0", at=7.75, width=1.4), dict(level=0, line="z=10", at=2.5, width=1.2),
    dict(level=0, line="z=10", at=7.5, width=1.0),
    dict(level=0, line="z=0", at=11.5, width=1.4), dict(level=0, line="x=14", at=2.0, width=1.0),
    dict(level=0, line="x=14", at=4.75, width=0.6, sill=1.2, height=0.9, glass="GlassStained"),
    dict(level=0, line="z=10", at=10.6, width=1.2, sill=1.05, height=1.2), dict(level=0, line="x=14", at=7.75, width=1.2),
    dict(level=1, line="z=0", at=2.5, width=1.4), dict(level=1, line="x=0", at=2.75, width=1.0),
    dict(level=1, line="x=0", at=7.75, width=1.2), dict(level=1, line="z=10", at=2.5, width=1.0),
    dict(level=1, line="z=0", at=7.55, width=1.0, boarded=True),
    dict(level=1, line="z=10", at=7.55, width=1.0),
    dict(level=1, line="z=0", at=11.5, width=1.2), dict(level=1, line="x=14", at=2.0, width=1.0),
    dict(level=1, line="x=14", at=5.25, width=0.8, sill=1.2, height=1.0, glass="GlassFrosted"),
    dict(level=1, line="z=10", at=11.5, width=1.2), dict(level=1, line="x=14", at=8.25, width=1.0),
]
WINDOW_SILL = 0.85
WINDOW_HEIGHT = 1.45

# Stairs: x span, where they start and end (z, y), and how many risers.
STAIRS = [
    dict(name="Main Stair", x=(5.06, 6.04), start=(8.8, 0.0), end=(4.9, STOREY), risers=16, solid=False),
    dict(name="Cellar Stair", x=(5.06, 6.04), start=(4.9, 0.0), end=(8.8, -STOREY), risers=16, solid=True),
]

# --- The rooms ------------------------------------------------------------------------------------
# Ids are the rooms' names on the network. `points` are where the ghost walks inside the room;
# `external` are patrol points beyond it (in the halls and next rooms), as (level, x, z).
# `switch`: the wall ("W", "E", "S", "N") and the position along it. `lamps`: (prefab, x, y, z).
# `things`: furniture, (prefab, x, z, yaw) or (prefab, x, z, yaw, y). `throwables`: (kind, x, y, z);
# a hidden room has some too, for the ghost to throw while it is exorcised there. Things lie on a
# furniture's collider or above it, never inside (a thrown thing would be pushed out of it).

ROOMS = [
    dict(name="Living Room", id=1, ghost=True,
         points=[(3.3, 2.6), (4.2, 1.2), (2.3, 4.3)],
         external=[(0, 7.5, 2.0), (0, 7.6, 6.5), (0, 4.2, 9.3)],
         switch=("E", 3.25), lamps=[("CeilingLamp", 2.5, 2.35, 2.75), ("FloorLamp", 4.45, 1.5, 4.85)],
         things=[("Fireplace", 0.28, 1.3, 90), ("Sofa", 2.75, 1.35, 270), ("CoffeeTable", 1.6, 1.35, 90),
                 ("RugRed", 1.8, 1.4, 90), ("Armchair", 1.15, 3.0, 165), ("Armchair", 3.4, 3.7, 225),
                 ("Piano", 1.25, 5.15, 180), ("Bookshelf", 2.6, 5.26, 180), ("Clock", 4.79, 0.4, 270)],
         throwables=[("Book", 1.5, 0.45, 1.2), ("Vase", 1.7, 0.45, 1.55), ("Candlestick", 0.45, 1.16, 0.8),
                     ("Cup", 1.25, 0.45, 1.0)]),
    dict(name="Dining Room", id=2, ghost=True,
         points=[(1.0, 6.2), (4.0, 6.2), (1.0, 9.3)],
         external=[(0, 4.0, 3.0), (0, 5.6, 9.5), (0, 7.6, 6.5)],
         switch=("E", 8.75), lamps=[("Chandelier", 2.5, 2.25, 7.75)],
         things=[("DiningTable", 2.5, 7.75, 0), ("DiningChair", 1.95, 6.92, 0), ("DiningChair", 3.05, 6.92, 0),
                 ("DiningChair", 1.95, 8.58, 180), ("DiningChair", 3.05, 8.58, 180), ("Sideboard", 4.68, 7.4, 270),
                 ("Clock", 0.3, 9.5, 90), ("RugBlue", 2.5, 7.75, 0)],
         throwables=[("Plate", 2.0, 0.77, 7.55), ("Plate", 3.0, 0.77, 7.95), ("Candlestick", 2.5, 0.77, 7.75),
                     ("Bottle", 4.68, 0.89, 7.0), ("Cup", 2.35, 0.77, 8.0)]),
    dict(name="Hall", id=3,
         points=[(7.5, 1.5), (7.6, 6.5), (5.6, 9.5)],
         external=[],
         switch=("S", 8.2), lamps=[("CeilingLamp", 7.5, 2.35, 2.0), ("CeilingLamp", 7.5, 2.35, 7.5)],
         things=[("ConsoleTable", 8.7, 4.4, 270), ("CoatRack", 6.5, 0.5, 0), ("Mirror", 8.92, 4.4, 270, 1.5),
                 ("RugRunner", 7.55, 4.0, 0)],
         throwables=[]),
    dict(name="Study", id=4, ghost=True,
         points=[(10.5, 1.0), (12.8, 2.6), (11.3, 3.2)],
         external=[(0, 7.5, 1.5), (0, 7.6, 4.5), (0, 7.6, 8.5)],
         switch=("W", 2.9), lamps=[("CeilingLamp", 11.5, 2.35, 2.0), ("DeskLamp", 11.9, 0.78, 0.55)],
         things=[("Desk", 11.5, 0.6, 0), ("DeskChair", 11.5, 1.2, 180),
                 ("Bookshelf", 13.67, 1.6, 270), ("Armchair", 10.0, 3.3, 135), ("Globe", 9.6, 0.7, 0),
                 ("RugRed", 11.5, 2.0, 90)],
         throwables=[("Book", 11.1, 0.8, 0.55), ("Book", 10.9, 0.8, 0.6), ("Inkwell", 11.5, 0.78, 0.4),
                     ("Cup", 12.2, 0.8, 0.7)]),
    dict(name="Kitchen", id=5, ghost=True,
         points=[(12.6, 8.6), (10.3, 8.6), (12.6, 6.2)],
         external=[(0, 7.6, 7.0), (0, 7.5, 3.0), (-1, 8.5, 7.5)],
         switch=("W", 6.55), lamps=[("CeilingLamp", 11.5, 2.35, 7.75), ("Pendant", 10.6, 2.2, 9.3)],
         things=[("Counter", 10.6, 9.53, 180), ("Sink", 10.6, 9.53, 180), ("Counter", 13.53, 8.3, 270),
                 ("Stove", 13.54, 6.6, 270), ("Fridge", 12.2, 9.52, 180), ("KitchenTable", 11.4, 7.3, 0),
                 ("KitchenChair", 11.4, 6.75, 0), ("KitchenChair", 11.4, 7.85, 180), ("WallShelf", 9.12, 8.9, 90, 1.6),
                 ("PantryShelves", 10.0, 4.2, 0)],
         throwables=[("Pot", 13.54, 0.92, 6.4), ("Plate", 10.0, 0.9, 9.53), ("Bottle", 13.53, 0.9, 8.6),
                     ("Cup", 11.2, 0.76, 7.2), ("Plate", 11.7, 0.76, 7.4), ("Bottle", 9.9, 0.5, 4.25)]),
    dict(name="Hidden Chapel", id=6, secret=True, secret_door=110,
         points=[(12.0, 4.75), (11.5, 4.9), (12.9, 4.6)],
         external=[],
         switch=None, lamps=[("Candles", 13.7, 1.11, 4.6)],
         things=[("Altar", 13.68, 4.75, 270)],
         throwables=[("Candlestick", 13.62, 0.91, 4.32), ("Book", 13.6, 0.91, 4.93), ("Vase", 13.6, 0.91, 5.2)]),
    dict(name="Cellar", id=7, ghost=True,
         points=[(7.5, 6.2), (9.8, 8.8), (5.6, 9.4)],
         external=[(0, 5.55, 4.3), (0, 7.6, 6.5), (0, 12.6, 7.6)],
         switch=("N", 6.8), lamps=[("BareBulb", 8.0, 2.3, 6.5), ("BareBulb", 8.5, 2.3, 9.0)],
         things=[("Shelves", 10.75, 6.0, 270), ("Crates", 7.9, 9.45, 0), ("Crates", 9.9, 9.35, 20), ("Boiler", 6.7, 5.5, 0),
                 ("OldChair", 9.0, 7.2, 60)],
         throwables=[("Bottle", 10.75, 1.3, 5.6), ("Bottle", 10.75, 1.3, 6.3), ("Jar", 10.75, 0.8, 6.0),
                     ("Box", 7.9, 0.9, 9.45)]),
    dict(name="Coal Cellar", id=8, secret=True, secret_door=111,
         points=[(12.5, 6.0), (12.8, 8.5), (11.8, 7.4)],
         external=[],
         switch=("W", 6.2), lamps=[("BareBulb", 12.5, 2.3, 7.4)],
         things=[("CoalHeap", 13.2, 9.2, 0), ("Crates", 12.6, 5.4, 0)],
         throwables=[("Bottle", 12.56, 1.04, 5.34), ("Jar", 12.8, 1.04, 5.5), ("Box", 11.7, 0, 9.4)]),
    dict(name="Staircase", id=9,
         points=[(5.55, 8.2), (5.55, 6.0)],
         external=[],
         switch=None, lamps=[],
         things=[],
         throwables=[]),
    dict(name="Landing", id=10,
         points=[(7.5, 3.0), (7.6, 6.5), (5.55, 3.0)],
         external=[],
         switch=("E", 6.0), lamps=[("CeilingLamp", 7.55, 2.35, 4.0), ("CeilingLamp", 7.55, 2.35, 8.0)],
         things=[("Chest", 8.65, 9.3, 270), ("Painting", 8.93, 6.4, 270, 1.6), ("RugRunner", 7.55, 6.0, 0)],
         throwables=[]),
    dict(name="Master Bedroom", id=11, ghost=True,
         points=[(3.5, 1.2), (3.8, 4.6), (0.9, 4.7)],
         external=[(1, 7.5, 3.0), (1, 5.55, 2.5), (1, 7.6, 7.0)],
         switch=("E", 4.4), lamps=[("CeilingLamp", 2.5, 2.35, 2.75), ("BedsideLamp", 0.37, 0.77, 0.95),
                                   ("BedsideLamp", 0.37, 0.77, 3.85)],
         things=[("DoubleBed", 1.2, 2.4, 90), ("Nightstand", 0.37, 0.95, 90), ("Nightstand", 0.37, 3.85, 90),
                 ("Wardrobe", 2.8, 5.03, 180), ("Dresser", 4.62, 1.6, 270), ("Mirror", 4.92, 1.6, 270, 1.5),
                 ("BedroomChair", 4.2, 3.0, 250), ("RugRed", 2.3, 2.4, 90)],
         throwables=[("Book", 0.37, 0.61, 3.65), ("Cup", 0.37, 0.61, 1.15), ("Vase", 4.62, 0.97, 1.2),
                     ("Candlestick", 4.62, 0.97, 2.0)]),
    dict(name="Guest Bedroom", id=12, ghost=True,
         points=[(2.5, 6.4), (3.8, 8.6), (1.2, 9.2)],
         external=[(1, 5.55, 9.4), (1, 7.6, 8.6), (1, 7.5, 4.0)],
         switch=("E", 8.75), lamps=[("CeilingLamp", 2.5, 2.35, 7.75), ("BedsideLamp", 0.37, 0.77, 6.3)],
         things=[("SingleBed", 1.15, 7.3, 90), ("Nightstand", 0.37, 6.3, 90), ("Wardrobe", 4.53, 6.5, 270),
                 ("WritingDesk", 2.6, 9.55, 180), ("DeskChair", 2.6, 9.0, 0), ("Chest", 0.41, 9.4, 90)],
         throwables=[("Book", 2.4, 0.78, 9.55), ("Candlestick", 2.9, 0.78, 9.6), ("Cup", 0.37, 0.61, 6.15)]),
    dict(name="Sealed Room", id=13, secret=True, secret_door=117,
         points=[(7.4, 1.55), (6.7, 1.7), (8.2, 1.3)],
         external=[],
         switch=None, lamps=[("Candles", 8.55, 0.2, 1.5)],
         things=[("RockingChair", 6.75, 0.75, 30), ("Crates", 7.75, 0.48, 0)],
         throwables=[("MusicBox", 7.72, 1.04, 0.42), ("Book", 7.95, 1.04, 0.6), ("Teddy", 8.72, 0, 1.95)]),
    dict(name="Nursery", id=14, ghost=True,
         points=[(10.6, 3.1), (12.2, 1.5), (9.8, 2.0)],
         external=[(1, 7.5, 3.0), (1, 7.6, 5.5), (1, 5.55, 3.5)],
         switch=("W", 3.75), lamps=[("CeilingLamp", 11.5, 2.35, 2.0), ("NightLight", 13.62, 1.01, 1.25)],
         things=[("Crib", 13.2, 2.9, 270), ("RockingChair", 10.2, 0.9, 45), ("ToyChest", 12.0, 0.35, 0),
                 ("RockingHorse", 11.3, 2.1, 80), ("Wardrobe", 11.5, 3.53, 180), ("RugBlue", 11.7, 1.9, 0),
                 ("Dresser", 13.62, 0.9, 270)],
         throwables=[("Teddy", 13.2, 0.72, 2.9), ("Blocks", 12.0, 0.05, 1.3), ("Blocks", 11.6, 0.05, 1.5),
                     ("MusicBox", 13.62, 0.97, 0.6), ("Book", 12.0, 0.56, 0.35)]),
    dict(name="Bathroom", id=15, ghost=True,
         points=[(11.0, 5.2), (11.4, 5.35), (9.7, 4.5)],
         external=[(1, 7.6, 5.2), (1, 7.5, 2.6), (1, 7.6, 8.8)],
         switch=("W", 6.05), lamps=[("CeilingLamp", 11.5, 2.35, 5.25)],
         things=[("Bathtub", 12.9, 5.25, 90), ("Basin", 10.6, 6.23, 180), ("Mirror", 10.6, 6.38, 180, 1.55),
                 ("Toilet", 11.7, 4.32, 0), ("BathCabinet", 9.8, 6.25, 180)],
         throwables=[("Bottle", 10.4, 0.9, 6.2), ("Cup", 10.8, 0.9, 6.2), ("Brush", 9.8, 0.92, 6.25)]),
    dict(name="Child's Bedroom", id=16, ghost=True,
         points=[(11.2, 7.6), (12.9, 9.0), (10.0, 9.3)],
         external=[(1, 7.6, 7.0), (1, 7.6, 9.4), (1, 7.5, 4.5)],
         switch=("W", 6.85), lamps=[("CeilingLamp", 11.5, 2.35, 8.25), ("BedsideLamp", 13.65, 0.6, 9.55)],
         things=[("SingleBed", 12.87, 8.0, 270), ("Nightstand", 13.64, 9.55, 270), ("Wardrobe", 9.47, 9.2, 90),
                 ("ToyShelf", 12.6, 9.72, 180), ("ToyChest", 11.0, 6.85, 0), ("RugBlue", 11.6, 8.2, 90)],
         throwables=[("Teddy", 12.87, 0.62, 7.3), ("Blocks", 11.2, 0.05, 8.1), ("Book", 12.4, 1.12, 9.7),
                     ("Ball", 10.6, 0.1, 7.8)]),
]

# Lamps outside the house (house coordinates): the lantern by the front door.
OUTDOOR_LAMPS = [("WallLantern", 8.3, 2.0, -0.26)]

# Moonlight: from the north-east, 25 degrees above the horizon, cold and low. Both lighting sets
# have it; the truck's lamp is in both too, so the truck is a lit refuge all night.
MOON = dict(azimuth=40.0, elevation=32.0, color=(0.55, 0.65, 0.95), intensity=0.6)
BULB_COLOR = (1.0, 0.72, 0.42)   # 2700 K, amber-white

# --- The grounds --------------------------------------------------------------------------------
# World coordinates from here on.

GROUND = (-150.0, -32.0, -40.0, 70.0)     # x0, z0, x1, z1
ROAD = (-150.0, -16.0, -40.0, -10.0)
DRIVE = (-94.52, -10.0, -90.52, 12.2)
TRUCK = dict(center_x=-92.52, rear_z=2.3, length=4.6, width=2.2, cab=2.1, floor=0.70, inside=2.1)
STORE_SPAWN = (-92.52, 2.43, 2.0)
FENCE_Z = -8.5
TREES = [(-108.0, 4.0, 7.5, 0), (-80.5, 9.0, 8.5, 1), (-114.0, 26.0, 9.0, 2), (-77.0, 30.0, 7.0, 3),
         (-103.0, -4.0, 6.0, 4), (-84.0, -3.0, 6.5, 5), (-120.0, 12.0, 8.0, 6), (-70.0, 16.0, 9.5, 7),
         (-96.0, 40.0, 10.0, 8), (-126.0, -2.0, 7.0, 9)]
GRAVES = [(-118.0, 34.0, 0), (-116.5, 36.0, 1), (-119.5, 37.0, 2)]
# What the truck's store sells, in the order of its rows (assets/StoreItems): the tools that find
# evidence first, then what protects, the exorcism book last.
STORE_ITEMS = ["Termometr", "EMFReader", "UVLamp", "Radio", "PhotoCamera", "Note", "Def_Cross", "Incense",
               "Sedative", "ExorcismBook"]
# Where the ghost object stands (house coordinates, the hall) until its set-up moves it.
GHOST_WAITS = (7.5, 6.5)
WAITING_CAMERA = dict(position=(-85.8, 4.1, 1.0), look_at=(-93.0, 5.0, 17.5))
