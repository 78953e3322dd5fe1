#!/usr/bin/env python3
"""Writes Shadow Hill House from its description (house_description.py): the scene
(assets/Scenes/Shadow Hill House.json), its prefabs, materials and meshes. The same description
always gives the same files. Textures and baked light come after, from the C++ tools
(tools/house/build.sh runs all three).

    tools/house/generate.py [ASSETS_DIR]
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import house_description as D  # noqa: E402
import lightmaps  # noqa: E402
import logic  # noqa: E402
import materials  # noqa: E402
import prefabs  # noqa: E402
import shell  # noqa: E402
import grounds  # noqa: E402
from geometry import Lightmaps  # noqa: E402
from sceneio import comp, obj, write_json  # noqa: E402

SCENE_NAME = "Shadow Hill House"
LEVEL_NAMES = {-1: "Cellar Level", 0: "Ground Floor", 1: "Upper Floor"}


def structure(builder):
    """The static house: per level its walls, each space's faces, frames and glass; stairs,
    banisters, the outside; the furniture. Marked navigation-static as a whole."""
    children = []
    for level in sorted(D.LEVELS):
        walls = builder.wall_objects(level)
        faces = builder.faces(level)
        floors, slabs = builder.floors_and_ceilings(level)
        frames, glass = builder.opening_frames(level)
        rails = builder.rails(level)
        spaces = []
        for s in shell.spaces_at(level):
            parts = floors.get(s["name"], []) + faces.get(s["name"], [])
            if parts:
                spaces.append(obj(s["name"], children=parts))
        level_children = [obj("Walls", children=walls + slabs)] + spaces
        if frames:
            level_children.append(obj("Frames", children=frames))
        if glass:
            level_children.append(obj("Glass", children=glass))
        if rails:
            level_children.append(obj("Banisters", children=rails))
        if faces.get("Exterior"):
            level_children.append(obj("Facade", children=faces["Exterior"]))
        children.append(obj(LEVEL_NAMES[level], children=level_children))
    children.append(obj("Stairs", children=builder.stairs()))
    furniture = logic.furniture()
    logic.wardrobe_door_ids(furniture)
    children.append(obj("Furniture", children=furniture))
    return obj("Structure", components=[comp("NavigationStatic", {"includeChildren": True})], children=children)


def house(builder):
    throwable_groups, throwable_refs = logic.throwables()
    return obj("House", pos=D.HOUSE_ORIGIN, children=[
        structure(builder),
        obj("Doors", children=logic.doors(builder.door_places)),
        obj("Havens", children=logic.closet_havens()),
        obj("Lamps", children=logic.lamps()),
        obj("Switches", children=logic.switches(builder.walls)),
        obj("Throwables", children=throwable_groups),
        obj("Rooms", children=logic.room_objects(throwable_refs)),
        obj("Light Probes", children=logic.probes()),
    ])


def outside(lm):
    hx, hy, hz = D.HOUSE_ORIGIN
    roof = grounds.roof(lm)
    porch = grounds.porch()
    # The roof and porch are built in house coordinates; they stand with the house.
    exterior = obj("House Exterior", pos=(0, 0, 0), children=[roof, porch])
    trees = obj("Trees", children=[grounds.tree(f"Dead Tree {k + 1}", x, z, h, seed) for k, (x, z, h, seed) in enumerate(D.TREES)])
    return [obj("Site", children=[grounds.ground(lm), grounds.fence(), trees, grounds.graves(), exterior,
                                  logic.outdoor_probes()])]


def truck(lm):
    T = D.TRUCK
    body, inner, light = grounds.truck(lm)
    inside_probes, ring_probes = logic.truck_probes()
    return obj("Truck", pos=(T["center_x"], D.GROUND_Y, T["rear_z"]), children=[
        obj("Body", children=body), obj("Inside", children=inner + [light, inside_probes]), ring_probes] + grounds.truck_markers())


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")
    assets = os.path.abspath(assets)
    written = []
    lm = Lightmaps()
    builder = shell.ShellBuilder(lm)

    objects = logic.services()
    objects.append(house(builder))
    objects += outside(lm)
    objects.append(truck(lm))
    objects += logic.places()
    atlases, fill = lightmaps.pack(lm.faces)

    write_json(os.path.join(assets, "Scenes", SCENE_NAME + ".json"), {"kind": "scene", "objects": objects}, written)
    for name, content in prefabs.all_prefabs():
        write_json(os.path.join(assets, "Prefabs", "House", name + ".json"), content, written)
    for name, content in materials.records():
        write_json(os.path.join(assets, "Materials", "House", name + ".json"), content, written)
    write_json(os.path.join(assets, "Meshes", "House", "Gable.json"), grounds.gable_mesh(), written)
    build_list(assets, written)
    check_textures()
    check_materials(written)
    check_store_items(assets)
    print(f"generate: {len(written)} files under {assets}; {len(lm.faces)} lightmapped faces in {atlases} "
          f"atlas(es) of {lightmaps.ATLAS_SIZE}, {fill:.0%} of their texels used")


def build_list(assets, written):
    """Lists the house among the packaged scenes (after the scenes already there)."""
    import json
    path = os.path.join(assets, "Scenes", "build.json")
    with open(path, encoding="utf-8") as f:
        build = json.load(f)
    if SCENE_NAME not in build["scenes"]:
        build["scenes"].append(SCENE_NAME)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(build) + "\n")
    written.append(path)


def check_materials(written):
    import re
    used = set()
    for path in written:
        with open(path, encoding="utf-8") as f:
            used |= set(re.findall(r'"Materials/House/([^"]+)"', f.read()))
    missing = used - set(materials.MATERIALS)
    if missing:
        raise SystemExit(f"generate: no such materials: {sorted(missing)}")


def check_store_items(assets):
    missing = [name for name in D.STORE_ITEMS if not os.path.isfile(os.path.join(assets, "StoreItems", name + ".json"))]
    if missing:
        raise SystemExit(f"generate: the store sells what is not under StoreItems: {missing}")


def check_textures():
    import json
    with open(os.path.join(HERE, "textures.json"), encoding="utf-8") as f:
        recipes = {t["name"] for t in json.load(f)["textures"]}
    missing = materials.texture_names() - recipes
    if missing:
        raise SystemExit(f"generate: materials use textures with no recipe: {sorted(missing)}")


if __name__ == "__main__":
    main()
