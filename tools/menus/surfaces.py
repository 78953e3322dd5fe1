"""The menu rooms' textures (made from numbers) and materials, and the character skins' materials."""

import math

from common import material, mix, png, value_noise

T = "Textures/Menu/"
M = "Materials/Menu/"
S = "Materials/Skins/"


def wallpaper(name, base, stripe, seed):
    noise = value_noise(seed, 8)
    fine = value_noise(seed + 1, 32)

    def pixel(x, y):
        u, v = x / 128.0, y / 128.0
        band = (x % 32) / 32.0
        c = base
        if 0.42 < band < 0.58:
            c = stripe
        # small diamonds along the broad band, like a faded damask
        d = abs(band - 0.0 if band < 0.5 else band - 1.0) * 32 + abs((y % 32) - 16) * 0.5
        if band < 0.2 or band > 0.8:
            if d < 5:
                c = mix(c, stripe, 0.55)
        fade = 0.82 + 0.18 * noise(u, v) - 0.06 * fine(u, v)
        return [ch * fade for ch in c]
    return png(T + name, 128, 128, pixel)


def planks(name, wood, seed):
    grain = value_noise(seed, 16)
    boards = 6

    def pixel(x, y):
        u, v = x / 128.0, y / 128.0
        board = int(v * boards)
        offset = (board * 37) % 128 / 128.0
        g = grain((u + offset) % 1.0, (v * 4) % 1.0)
        streak = 0.5 + 0.5 * math.sin((u + offset) * 40 + g * 6)
        shade = 0.75 + 0.2 * g + 0.08 * streak + 0.05 * ((board * 13) % 5 - 2) / 2
        if (y % (128 // boards)) < 2:
            shade *= 0.35  # the seam between two boards
        return [c * shade for c in wood]
    return png(T + name, 128, 128, pixel)


def blotches(name, base, stain, seed, cells=6):
    noise = value_noise(seed, cells)
    fine = value_noise(seed + 7, 32)

    def pixel(x, y):
        t = noise(x / 128.0, y / 128.0)
        t = max(0.0, (t - 0.55) * 2.2)
        c = mix(base, stain, min(1.0, t))
        f = 0.94 + 0.06 * fine(x / 128.0, y / 128.0)
        return [ch * f for ch in c]
    return png(T + name, 128, 128, pixel)


def rug(name, field, border, seed):
    noise = value_noise(seed, 16)

    def pixel(x, y):
        u, v = x / 128.0, y / 128.0
        edge = min(u, v, 1 - u, 1 - v)
        c = field
        if edge < 0.08:
            c = border
        elif 0.12 < edge < 0.15:
            c = border
        else:
            cu, cv = abs(u - 0.5), abs(v - 0.5)
            if abs(cu + cv - 0.22) < 0.03 or abs(cu + cv - 0.1) < 0.025:
                c = border
        return [ch * (0.8 + 0.2 * noise(u, v)) for ch in c]
    return png(T + name, 128, 128, pixel)


def gravel(name, seed):
    coarse = value_noise(seed, 32)
    fine = value_noise(seed + 3, 64)

    def pixel(x, y):
        u, v = x / 128.0, y / 128.0
        g = 0.6 * coarse(u, v) + 0.4 * fine(u, v)
        base = [0.36, 0.34, 0.31]
        return [c * (0.55 + 0.7 * g) for c in base]
    return png(T + name, 128, 128, pixel)


def bark(name, seed):
    noise = value_noise(seed, 16)

    def pixel(x, y):
        u, v = x / 128.0, y / 128.0
        ridge = 0.5 + 0.5 * math.sin(u * 2 * math.pi * 6 + noise(u, v) * 5)
        return [c * (0.55 + 0.45 * ridge) for c in [0.2, 0.17, 0.14]]
    return png(T + name, 128, 128, pixel)


def glowing(relative, color, emission, **more):
    return material(relative, color=color, emission=emission, keywords=["_EMISSION"], **more)


def build():
    textures = {
        "WallpaperGreen": wallpaper("WallpaperGreen", [0.32, 0.38, 0.3], [0.46, 0.42, 0.29], 11),
        "WallpaperRose": wallpaper("WallpaperRose", [0.46, 0.33, 0.33], [0.56, 0.46, 0.36], 21),
        "Planks": planks("Planks", [0.42, 0.27, 0.16], 5),
        "Plaster": blotches("Plaster", [0.72, 0.72, 0.7], [0.58, 0.54, 0.45], 3),
        "Rug": rug("Rug", [0.42, 0.11, 0.1], [0.66, 0.52, 0.3], 9),
        "Gravel": gravel("Gravel", 17),
        "Bark": bark("Bark", 23),
        "Grass": blotches("Grass", [0.13, 0.15, 0.1], [0.2, 0.18, 0.12], 31, 12),
    }
    m = {}
    m["wallpaper"] = material(M + "WallpaperGreen", texture=textures["WallpaperGreen"], worldMapped=True,
                              tiling=[1.1, 1.1])
    m["wallpaperRose"] = material(M + "WallpaperRose", texture=textures["WallpaperRose"], worldMapped=True,
                                  tiling=[1.1, 1.1])
    m["floor"] = material(M + "Floorboards", texture=textures["Planks"], worldMapped=True, tiling=[0.66, 0.66],
                          smoothness=0.45)
    m["ceiling"] = material(M + "Ceiling", texture=textures["Plaster"], worldMapped=True, tiling=[0.5, 0.5])
    m["plaster"] = material(M + "Plaster", color=[0.85, 0.83, 0.8, 1], texture=textures["Plaster"],
                            worldMapped=True, tiling=[0.6, 0.6])
    m["wood"] = material(M + "Wood", color=[0.9, 0.9, 0.9, 1], texture=textures["Planks"], worldMapped=True,
                         tiling=[0.4, 0.4], smoothness=0.35)
    m["darkWood"] = material(M + "DarkWood", color=[0.5, 0.42, 0.38, 1], texture=textures["Planks"],
                             worldMapped=True, tiling=[0.4, 0.4], smoothness=0.3)
    m["skirting"] = material(M + "Skirting", color=[0.2, 0.13, 0.08, 1])
    m["rug"] = material(M + "Rug", texture=textures["Rug"])
    m["velvet"] = material(M + "Velvet", color=[0.3, 0.12, 0.14, 1], smoothness=0.1)
    m["linen"] = material(M + "Linen", color=[0.8, 0.78, 0.72, 1])
    m["brass"] = material(M + "Brass", color=[0.75, 0.6, 0.3, 1], smoothness=0.8)
    m["iron"] = material(M + "Iron", color=[0.12, 0.12, 0.13, 1], smoothness=0.5)
    m["stone"] = material(M + "Stone", color=[0.45, 0.43, 0.4, 1], texture=textures["Plaster"], worldMapped=True,
                          tiling=[1.5, 1.5])
    m["book1"] = material(M + "BookRed", color=[0.4, 0.1, 0.08, 1])
    m["book2"] = material(M + "BookGreen", color=[0.12, 0.25, 0.16, 1])
    m["book3"] = material(M + "BookOchre", color=[0.55, 0.4, 0.16, 1])
    m["paper"] = material(M + "Paper", color=[0.85, 0.82, 0.7, 1])
    m["darkness"] = material(M + "Darkness", color=[0.01, 0.01, 0.012, 1])
    m["night"] = glowing(M + "NightSky", [0, 0, 0, 1], [0.035, 0.05, 0.1, 1])
    m["moon"] = glowing(M + "Moon", [0, 0, 0, 1], [0.75, 0.8, 0.9, 1])
    m["bulb"] = glowing(M + "Bulb", [1, 0.95, 0.8, 1], [2.2, 1.6, 0.9, 1])
    m["shade"] = material(M + "LampShade", color=[0.75, 0.62, 0.42, 1], doubleSided=True,
                          emission=[0.25, 0.16, 0.06, 1], keywords=["_EMISSION"])
    m["embers"] = glowing(M + "Embers", [0.2, 0.05, 0.02, 1], [1.6, 0.55, 0.12, 1])
    m["windowLit"] = glowing(M + "WindowLit", [0.1, 0.08, 0.05, 1], [1.2, 0.8, 0.35, 1])
    m["monitor"] = glowing(M + "Monitor", [0, 0, 0, 1], [0.25, 0.9, 0.55, 1])
    m["monitorBlue"] = glowing(M + "MonitorBlue", [0, 0, 0, 1], [0.3, 0.55, 1.0, 1])
    m["truckWarm"] = glowing(M + "TruckInside", [0.2, 0.19, 0.17, 1], [0.22, 0.18, 0.12, 1])
    m["van"] = material(M + "VanPaint", color=[0.2, 0.24, 0.28, 1], smoothness=0.55)
    m["tyre"] = material(M + "Tyre", color=[0.05, 0.05, 0.05, 1])
    m["glass"] = material(M + "Glass", color=[0.1, 0.14, 0.2, 0.55], renderMode="Transparent", smoothness=0.9)
    m["gravel"] = material(M + "Gravel", texture=textures["Gravel"], worldMapped=True, tiling=[0.5, 0.5])
    m["grass"] = material(M + "Grass", texture=textures["Grass"], worldMapped=True, tiling=[0.15, 0.15])
    m["bark"] = material(M + "Bark", texture=textures["Bark"], worldMapped=True, tiling=[1.2, 0.6])
    m["houseWall"] = material(M + "HouseWall", color=[0.32, 0.31, 0.33, 1], texture=textures["Plaster"],
                              worldMapped=True, tiling=[0.3, 0.3])
    m["roof"] = material(M + "Roof", color=[0.1, 0.1, 0.12, 1])
    m["fence"] = material(M + "Fence", color=[0.3, 0.28, 0.26, 1], texture=textures["Planks"], worldMapped=True,
                          tiling=[0.8, 0.8])
    m["dust"] = material(M + "Dust", color=[0.7, 0.75, 0.85, 1], renderMode="Additive")
    m["smoke"] = material(M + "Smoke", color=[0.9, 0.6, 0.3, 1], renderMode="Additive")

    # The characters' clothes and skin.
    s = {}
    s["skinLight"] = material(S + "SkinLight", color=[0.86, 0.7, 0.6, 1], smoothness=0.2)
    s["skinWarm"] = material(S + "SkinWarm", color=[0.62, 0.45, 0.34, 1], smoothness=0.2)
    s["skinDeep"] = material(S + "SkinDeep", color=[0.4, 0.28, 0.21, 1], smoothness=0.2)
    s["eye"] = material(S + "Eye", color=[0.04, 0.04, 0.05, 1], smoothness=0.9)
    s["tweed"] = material(S + "Tweed", color=[0.4, 0.3, 0.2, 1])
    s["navy"] = material(S + "NavyParka", color=[0.13, 0.17, 0.26, 1], smoothness=0.3)
    s["bottle"] = material(S + "BottleGreenCoat", color=[0.12, 0.22, 0.17, 1])
    s["maroon"] = material(S + "MaroonCardigan", color=[0.38, 0.12, 0.14, 1])
    s["trousers"] = material(S + "CharcoalTrousers", color=[0.14, 0.14, 0.15, 1])
    s["khaki"] = material(S + "KhakiTrousers", color=[0.38, 0.35, 0.26, 1])
    s["skirt"] = material(S + "PlumSkirt", color=[0.25, 0.14, 0.22, 1])
    s["shoe"] = material(S + "Shoe", color=[0.07, 0.05, 0.04, 1], smoothness=0.6)
    s["cap"] = material(S + "FlatCap", color=[0.3, 0.26, 0.2, 1])
    s["beanie"] = material(S + "Beanie", color=[0.55, 0.2, 0.1, 1])
    s["hairAuburn"] = material(S + "HairAuburn", color=[0.36, 0.14, 0.07, 1], smoothness=0.4)
    s["hairGrey"] = material(S + "HairGrey", color=[0.68, 0.67, 0.66, 1], smoothness=0.4)
    s["hairDark"] = material(S + "HairDark", color=[0.09, 0.07, 0.06, 1], smoothness=0.4)
    s["scarf"] = material(S + "Scarf", color=[0.55, 0.48, 0.3, 1])
    s["glasses"] = material(S + "Glasses", color=[0.05, 0.05, 0.05, 1], smoothness=0.9)
    return m, s
