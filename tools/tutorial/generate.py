#!/usr/bin/env python3
"""Builds the tutorial scene from the shipped house: the house's own mission bootstrap gives way to
the tutorial's director, its three tools on the truck's table, its zones, its two cinematics and a
ghost of the tutorial's own type that may only start in the master bedroom. Also writes the revive
window, worded like the other tutorial windows. Run from anywhere; the output is committed.

    python3 tools/tutorial/generate.py
"""
import copy
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
HOUSE_SCENE = ASSETS / "Scenes" / "Shadow Hill House.json"
TUTORIAL_SCENE = ASSETS / "Scenes" / "Tutorial.json"
HIDE_WINDOW = ASSETS / "Windows" / "Hide.json"
REVIVE_WINDOW = ASSETS / "Windows" / "TutorialRevive.json"
HIGHLIGHT = ASSETS / "Materials" / "Tutorial" / "Highlight.json"

GHOST_ROOM = "Master Bedroom"
TUTORIAL_GHOST = "GhostProfiles/ShyLodger"
TOOLS = [("EMFReader", 15, "Tool Places/Tool 1"), ("Note", 16, "Tool Places/Tool 2"), ("PhotoCamera", 17, "Tool Places/Tool 3")]
# Objects of the house's own mission that the tutorial replaces or does without.
DROPPED = {"Location Initer", "Waiting Camera"}


def house_to_world(scene, local):
    house = next(o for o in scene["objects"] if o.get("name") == "House")
    offset = house["transform"]["position"]
    return [round(offset[i] + local[i], 3) for i in range(3)]


def position_of(scene, path):
    names = path.split("/")
    level = scene["objects"]
    found = None
    for name in names:
        found = next(o for o in level if o.get("name") == name)
        level = found.get("children", [])
    return found["transform"]["position"]


def zone(name, center, size, trigger=True, active=True):
    fields = {"size": size}
    if trigger:
        fields["isTrigger"] = True
    return {"name": name, "active": active, "transform": {"position": center},
            "components": [{"class": "BoxCollider", "fields": fields}]}


def marker(name, position, yaw=0.0):
    return {"name": name, "transform": {"position": position, "rotation": [0, yaw, 0]}}


def only_ghost_room(scene):
    house = next(o for o in scene["objects"] if o.get("name") == "House")
    rooms = next(c for c in house["children"] if c["name"] == "Rooms")
    for room in rooms["children"]:
        for component in room.get("components", []):
            if component["class"] == "Room":
                component["fields"]["allowGhostSpawn"] = room["name"] == GHOST_ROOM


def tutorial_ghost(scene):
    ghost = next(o for o in scene["objects"] if o.get("instance") == "Prefabs/Ghost")
    ghost["name"] = "Ghost"
    ghost.setdefault("overrides", []).append(
        {"target": "#Ghost", "fields": {"isRandomProfile": False, "profile": TUTORIAL_GHOST}})


def tools(scene):
    placed = []
    for prefab, view_id, place in TOOLS:
        placed.append({"instance": "ToolItemsSkins/" + prefab, "name": prefab,
                       "transform": {"position": position_of(scene, place)},
                       "overrides": [{"target": "#NetView", "fields": {"viewId": view_id}}]})
    return {"name": "Tutorial Tools", "children": placed}


def tutorial_objects(scene):
    w = lambda *local: house_to_world(scene, list(local))
    floor = 2.88  # the upper floor, in the house's own coordinates
    zones = {"name": "Tutorial Zones", "children": [
        zone("Tools Table", [-93.1, 3.2, 0.05], [1.3, 2.0, 3.0]),
        zone("Drop Note", w(2.5, floor + 1.0, 2.75), [4.6, 2.0, 5.1]),
        zone("Come Out Of Closet", w(5.55, floor + 1.0, 1.85), [1.0, 2.0, 1.1]),
        zone("Toilet Room Block", w(9.025, floor + 1.05, 5.25), [0.3, 2.1, 1.3], trigger=False),
    ]}
    hiding = {"name": "Hiding Cinematic", "transform": {"position": w(5.55, floor + 1.0, 0.55)},
              "components": [
                  {"class": "BoxCollider", "fields": {"size": [0.8, 2.0, 0.8], "isTrigger": True}},
                  {"class": "HidingCinematic", "fields": {
                      "wardrobe": "House/Doors/Linen Closet Door/Hinge",
                      "point": "Hiding Cinematic/Inside", "duration": 0.6,
                      "doors": ["House/Doors/Linen Closet Door/Hinge#Door"]}}],
              "children": [marker("Inside", [0, -1.0, -0.05], 0)]}
    picture = {"name": "Take Picture Cinematic", "transform": {"position": w(7.55, floor + 1.0, 4.6)},
               "components": [
                   {"class": "BoxCollider", "fields": {"size": [2.8, 2.0, 1.4], "isTrigger": True}},
                   {"class": "TakePictureCinematic", "fields": {
                       "spawnPoint": "Take Picture Cinematic/Revive Point",
                       "point": "Take Picture Cinematic/Stand", "point2": "Take Picture Cinematic/Face",
                       "duration": 1.5}}],
               "children": [marker("Stand", [0, -1.0, 0.2], 90), marker("Face", [0, -1.0, 0.2], 242),
                            marker("Revive Point", [-1.0, -1.0, -0.6], 270)]}
    controller = {"name": "Tutorial Controller", "components": [{"class": "TutorialController", "fields": {
        "highlightedMaterial": "Materials/Tutorial/Highlight",
        "ghost": "Ghost", "playerPrefab": {"asset": "Prefabs/Player"},
        "wardrobe": "House/Doors/Linen Closet Door/Hinge",
        "toiletDoor": "House/Doors/Bathroom Door/Hinge#Door",
        "roomManager": "Systems", "windowsManager": "Windows Manager", "gameDataCollector": "Game Data Collector",
        "systemInteractive": "Systems", "lightManager": "Lighting",
        "hidingCinematic": "Hiding Cinematic", "takePictureCinematic": "Take Picture Cinematic",
        "playerPosition": "Player Spawns/Spawn 1",
        "toolItems": ["Tutorial Tools/" + name for name, _, _ in TOOLS],
        "toolsTableBounds": "Tutorial Zones/Tools Table", "dropNoteBounds": "Tutorial Zones/Drop Note",
        "comeOutOfCloset": "Tutorial Zones/Come Out Of Closet",
        "toiletRoomBlock": "Tutorial Zones/Toilet Room Block"}}]}
    return [tools(scene), zones, hiding, picture, controller]


def build_scene():
    scene = json.loads(HOUSE_SCENE.read_text())
    scene["objects"] = [o for o in scene["objects"] if o.get("name") not in DROPPED]
    only_ghost_room(scene)
    tutorial_ghost(scene)
    scene["objects"].extend(tutorial_objects(scene))
    # One top-level object a line, as the house is written, so a change shows as a small diff.
    lines = ",\n".join("    " + json.dumps(o) for o in scene["objects"])
    TUTORIAL_SCENE.write_text('{\n  "kind": "scene",\n  "objects": [\n' + lines + "\n  ]\n}\n")


def build_revive_window():
    window = json.loads(HIDE_WINDOW.read_text())
    root = window["root"]
    root["name"] = "TutorialRevive"
    for component in root["components"]:
        if component["class"] == "PromptWindow":
            component["class"] = "TutorialRevive"
            component["fields"]["closeButton"] = "TutorialRevive/Panel/CloseButton"
    texts = {"Kicker": "NOT YET", "Title": "IT CAUGHT YOU",
             "Body": "The first night is never easy.\n\nGo back, take the camera and face it. When it comes at you, take its picture.",
             "Text": "Try again"}

    def retext(node):
        for component in node.get("components", []):
            if component["class"] == "Text" and node["name"] in texts:
                component["fields"]["text"] = texts[node["name"]]
        for child in node.get("children", []):
            retext(child)
    retext(root)
    REVIVE_WINDOW.write_text(json.dumps(window, indent=2) + "\n")


def build_highlight():
    HIGHLIGHT.parent.mkdir(parents=True, exist_ok=True)
    material = {"kind": "record", "class": "Material",
                "fields": {"color": [1.0, 0.85, 0.35, 0.35], "emission": [0.9, 0.7, 0.25, 1], "keywords": ["_EMISSION"]}}
    HIGHLIGHT.write_text(json.dumps(material) + "\n")


if __name__ == "__main__":
    build_scene()
    build_revive_window()
    build_highlight()
