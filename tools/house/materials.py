"""The house's materials (assets/Materials/House/): colours are gamma-encoded, textures come from
tools/house/textures.json. Surfaces of any size keep one pattern scale: textured building
materials are world-mapped, `metres` being how far one repeat of the texture reaches.
"""

TEXTURES = "Textures/House/"


def m(color=(1, 1, 1), texture=None, metres=None, smooth=0.2, emission=None, mode=None, alpha=1.0, double=False,
      keywords=None):
    f = {"color": [*color, alpha]}
    if texture:
        f["texture"] = TEXTURES + texture
        if metres:
            f["worldMapped"] = True
            f["tiling"] = [round(1 / metres, 4), round(1 / metres, 4)]
    if smooth != 0.2:
        f["smoothness"] = smooth
    if emission:
        f["emission"] = [*emission, 1]
        f["keywords"] = ["_EMISSION"] if keywords is None else keywords
    if mode:
        f["renderMode"] = mode
    if double:
        f["doubleSided"] = True
    return f


MATERIALS = {
    # Walls, floors, ceilings.
    "WallpaperGreen": m(texture="WallpaperGreen", metres=0.9),
    "WallpaperOchre": m(texture="WallpaperOchre", metres=0.8),
    "WallpaperRose": m(texture="WallpaperRose", metres=0.75),
    "WallpaperStudy": m(texture="WallpaperStudy", metres=0.75),
    "WallpaperBlue": m(texture="WallpaperBlue", metres=0.6),
    "WallpaperGrey": m(texture="WallpaperGrey", metres=0.8),
    "WallpaperYellow": m(texture="WallpaperYellow", metres=0.6),
    "WallpaperMauve": m(texture="WallpaperMauve", metres=0.7),
    "WallTiles": m(texture="WallTiles", metres=1.8, smooth=0.55),
    "CellarBrick": m(texture="CellarBrick", metres=1.6),
    "FloorOak": m(texture="FloorOak", metres=1.6, smooth=0.4),
    "FloorPine": m(texture="FloorPine", metres=1.6, smooth=0.3),
    "FloorHall": m(texture="FloorHall", metres=1.2, smooth=0.45),
    "FloorKitchen": m(texture="FloorKitchen", metres=1.6, smooth=0.35),
    "FloorBath": m(texture="FloorBath", metres=1.2, smooth=0.5),
    "Concrete": m(texture="Concrete", metres=3.0),
    "Plaster": m(texture="Plaster", metres=2.5),
    "CellarCeiling": m(color=(0.75, 0.73, 0.7), texture="Concrete", metres=2.5),
    "Skirting": m(color=(0.22, 0.14, 0.09), smooth=0.35),
    "DoorFrame": m(color=(0.32, 0.21, 0.13), smooth=0.35),
    "WindowFrame": m(color=(0.78, 0.76, 0.7), smooth=0.3),
    "FrameWhite": m(color=(0.8, 0.79, 0.75), smooth=0.3),
    "Banister": m(color=(0.26, 0.16, 0.1), smooth=0.4),
    "StairWood": m(color=(0.85, 0.8, 0.78), texture="FloorOak", metres=1.2, smooth=0.35),
    "StairNosing": m(color=(0.2, 0.13, 0.08), smooth=0.45),
    "DoorWood": m(color=(0.9, 0.85, 0.8), texture="FloorPine", metres=1.5, smooth=0.3),
    "DoorDark": m(color=(0.7, 0.65, 0.62), texture="FloorOak", metres=1.5, smooth=0.35),
    "DoorPanel": m(color=(0.35, 0.24, 0.15), smooth=0.3),
    # Glass and light.
    "Glass": m(color=(0.55, 0.62, 0.7), alpha=0.18, mode="Transparent", smooth=0.9, double=True),
    "GlassFrosted": m(color=(0.85, 0.85, 0.8), alpha=0.55, mode="Transparent", smooth=0.6, double=True),
    "GlassStained": m(color=(0.6, 0.2, 0.25), alpha=0.55, mode="Transparent", smooth=0.7, double=True),
    "GlassGreen": m(color=(0.2, 0.35, 0.2), alpha=0.75, mode="Transparent", smooth=0.8),
    "GlassDark": m(color=(0.08, 0.08, 0.12), alpha=0.85, mode="Transparent", smooth=0.8),
    # The bulbs' glow: the LightManager switches its _EMISSION with the lights. Off at rest.
    "BulbGlow": m(color=(0.9, 0.86, 0.78), emission=(2.4, 1.7, 1.0), keywords=[]),
    "CandleFlame": m(color=(1.0, 0.8, 0.5), emission=(2.0, 1.2, 0.45)),
    "Embers": m(color=(0.1, 0.03, 0.02), emission=(0.35, 0.08, 0.02)),
    "SwitchGlow": m(color=(0.3, 0.15, 0.05), emission=(0.5, 0.25, 0.05)),
    "LampShade": m(color=(0.9, 0.78, 0.55), alpha=0.8, mode="Transparent", double=True),
    "ShadeGreen": m(color=(0.12, 0.35, 0.2), smooth=0.7),
    "Mirror": m(color=(0.25, 0.28, 0.3), smooth=0.95),
    "Water": m(color=(0.3, 0.35, 0.3), alpha=0.6, mode="Transparent", smooth=0.9),
    # Furniture.
    "WoodDark": m(color=(0.6, 0.5, 0.45), texture="FloorOak", metres=1.0, smooth=0.35),
    "WoodMid": m(color=(0.75, 0.62, 0.5), texture="FloorPine", metres=1.0, smooth=0.3),
    "WoodLight": m(color=(1.0, 0.92, 0.8), texture="FloorPine", metres=1.0, smooth=0.25),
    "WoodPiano": m(color=(0.09, 0.06, 0.05), smooth=0.8),
    "WeatheredWood": m(texture="WeatheredWood", metres=0.8),
    "Marble": m(color=(0.7, 0.68, 0.64), texture="Plaster", metres=0.6, smooth=0.6),
    "Soot": m(color=(0.04, 0.035, 0.03)),
    "Iron": m(color=(0.15, 0.15, 0.16), smooth=0.5),
    "Tin": m(color=(0.55, 0.55, 0.52), smooth=0.6),
    "Brass": m(color=(0.72, 0.56, 0.28), smooth=0.75),
    "Chrome": m(color=(0.7, 0.72, 0.74), smooth=0.9),
    "Porcelain": m(color=(0.88, 0.87, 0.84), smooth=0.7),
    "PorcelainBlue": m(color=(0.35, 0.45, 0.65), smooth=0.7),
    "Enamel": m(color=(0.85, 0.85, 0.8), smooth=0.6),
    "Ivory": m(color=(0.85, 0.82, 0.72), smooth=0.5),
    "Bakelite": m(color=(0.2, 0.13, 0.08), smooth=0.7),
    "Leather": m(color=(0.18, 0.25, 0.16), smooth=0.4),
    "Worktop": m(color=(0.55, 0.52, 0.48), texture="Concrete", metres=1.0, smooth=0.5),
    "PaintCream": m(color=(0.8, 0.76, 0.62), smooth=0.35),
    "PaintWhite": m(color=(0.82, 0.82, 0.78), smooth=0.35),
    "PaintBlue": m(color=(0.3, 0.4, 0.58), smooth=0.35),
    "PaintRed": m(color=(0.6, 0.18, 0.15), smooth=0.35),
    "PaintYellow": m(color=(0.78, 0.65, 0.25), smooth=0.35),
    "FabricRed": m(color=(0.5, 0.16, 0.14), texture="Fabric", metres=0.3),
    "FabricGreen": m(color=(0.22, 0.32, 0.22), texture="Fabric", metres=0.3),
    "FabricBrown": m(color=(0.4, 0.28, 0.18), texture="Fabric", metres=0.3),
    "FabricGrey": m(color=(0.38, 0.38, 0.38), texture="Fabric", metres=0.3),
    "Linen": m(texture="Linen", metres=0.5),
    "BlanketRed": m(color=(0.45, 0.2, 0.2), texture="Fabric", metres=0.25),
    "BlanketBlue": m(color=(0.3, 0.36, 0.5), texture="Fabric", metres=0.25),
    "Gingham": m(texture="FloorKitchen", metres=0.2),
    "BookRed": m(color=(0.45, 0.12, 0.1), smooth=0.3),
    "BookGreen": m(color=(0.15, 0.3, 0.18), smooth=0.3),
    "BookBlue": m(color=(0.14, 0.2, 0.38), smooth=0.3),
    "BookBrown": m(color=(0.4, 0.27, 0.15), smooth=0.3),
    "BookBlack": m(color=(0.09, 0.08, 0.08), smooth=0.3),
    "Canvas": m(color=(0.2, 0.17, 0.13), smooth=0.4),
    "CanvasFigure": m(color=(0.55, 0.52, 0.45)),
    "GlobeMap": m(color=(0.6, 0.55, 0.35), texture="Grass", smooth=0.5),
    "Wax": m(color=(0.9, 0.87, 0.78)),
    "Coal": m(color=(0.05, 0.05, 0.06), texture="Gravel", smooth=0.4),
    "Cardboard": m(color=(0.55, 0.42, 0.28)),
    "RugRed": m(texture="RugRed"),
    "RugBlue": m(texture="RugBlue"),
    # The outside.
    "Brick": m(texture="Brick", metres=1.6),
    "Clapboard": m(texture="Clapboard", metres=2.4),
    "Stone": m(texture="Stone", metres=1.5),
    "Slate": m(texture="Slate", metres=1.4, smooth=0.35),
    "Trim": m(color=(0.72, 0.7, 0.64)),
    "Grass": m(texture="Grass", metres=6.0),
    "Gravel": m(texture="Gravel", metres=2.0),
    "Asphalt": m(texture="Asphalt", metres=3.0, smooth=0.3),
    "Bark": m(texture="Bark", metres=1.2),
    "FenceWood": m(texture="WeatheredWood", metres=1.0),
    "Gravestone": m(color=(0.5, 0.5, 0.48), texture="Stone", metres=0.8),
    "Moon": m(color=(0.0, 0.0, 0.0), emission=(3.2, 3.3, 3.6)),
    # The truck.
    "TruckPaint": m(color=(0.72, 0.74, 0.76), smooth=0.55),
    "TruckStripe": m(color=(0.45, 0.12, 0.1), smooth=0.5),
    "TruckRubber": m(color=(0.06, 0.06, 0.06), smooth=0.2),
    "TruckWindow": m(color=(0.06, 0.08, 0.1), smooth=0.95),
    "TruckWall": m(texture="TruckPanel", metres=1.0, smooth=0.4),
    "TruckFloor": m(texture="TreadPlate", metres=0.5, smooth=0.5),
    "TruckLamp": m(color=(0.9, 0.95, 1.0), emission=(2.2, 2.4, 2.6)),
    "TruckDesk": m(color=(0.25, 0.26, 0.28), smooth=0.4),
    "MonitorCase": m(color=(0.12, 0.12, 0.13), smooth=0.5),
    # The screens glow dim behind what they show: the configuration's trace, the store's rows.
    "MonitorConfig": m(color=(0.0, 0.0, 0.0), emission=(0.06, 0.26, 0.15)),
    "MonitorConfigTrace": m(color=(0.0, 0.0, 0.0), emission=(0.45, 1.3, 0.8)),
    "MonitorStore": m(color=(0.0, 0.0, 0.0), emission=(0.28, 0.16, 0.04)),
    "MonitorStoreRow": m(color=(0.0, 0.0, 0.0), emission=(1.05, 0.72, 0.25)),
    "Keyboard": m(color=(0.16, 0.16, 0.17), smooth=0.3),
    "PanelButton": m(color=(0.1, 0.1, 0.1), emission=(0.9, 0.2, 0.1)),
    "TailLight": m(color=(0.2, 0.0, 0.0), emission=(0.6, 0.04, 0.02)),
    "HeadLight": m(color=(0.3, 0.3, 0.25), emission=(0.9, 0.88, 0.7)),
}


def records():
    for name, fields in MATERIALS.items():
        yield name, {"kind": "record", "class": "Material", "fields": fields}


def texture_names():
    return {f["texture"][len(TEXTURES):] for f in MATERIALS.values() if "texture" in f}
