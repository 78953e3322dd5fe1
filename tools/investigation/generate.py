#!/usr/bin/env python3
"""Writes the investigation's windows into assets/Windows (the journal, "Dashboard", and the camera
configuration, "CameraConfig") and lays out the HUD of the player prefab (assets/Prefabs/Player.json:
the aim's cursors and name, the action, use and drop buttons, the journal and settings buttons, the
task and prompt lines). Built with the menus' UI pieces, in the game's look; controls are at least
90 px on the 1920 x 1080 canvas. The output is committed; run this again after changing it:

    python3 tools/investigation/generate.py
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "menus"))

from common import ASSETS, BOLD, BUTTON, INK, LOOKS, Node, write_prefab  # noqa: E402
from ui import at, button, divider, fill, image, label, panel, text, title, ui  # noqa: E402

DIM = [INK[0], INK[1], INK[2], 0.65]
FAINT = [INK[0], INK[1], INK[2], 0.25]
MARK = [0.8, 0.74, 0.62, 1]          # a marked toggle: warm ink
BLOCK = [0.02, 0.02, 0.03, 0.82]     # a ruled-out ghost
CLEAR = [0, 0, 0, 0]


def window_root(name, dim=0.6):
    root = Node(name)
    fill(root)
    image(root, [0, 0, 0, dim])
    root.add("CanvasGroup")
    return root


def check_box(parent, name, marked):
    """A square: empty when unmarked, filled with a tick when marked (shape, not only colour)."""
    box = image(at(parent, name, [0, 0.5], [0, 0.5], [18, 0], [54, 54]), [0, 0, 0, 0.5], border=3,
                border_color=MARK if marked else DIM, raycast=False)
    if marked:
        image(at(box, "Fill", [0.5, 0.5], [0.5, 0.5], [0, 0], [34, 34]), MARK, raycast=False)
        label(fill(box.child("Tick")), "\u2713", size=40, align="MiddleCenter", color=[0.05, 0.05, 0.06, 1], bold=True)
    return box


def toggle_panel(parent, name, marked, caption_name):
    """One face of a slot: a full-size button with its box and the slot's name."""
    node = image(fill(parent.child(name)), [0.16, 0.15, 0.13, 0.95] if marked else [0.1, 0.1, 0.13, 0.9],
                 border=2, border_color=MARK if marked else FAINT)
    node.add("Button", **LOOKS)
    check_box(node, "Box", marked)
    label(ui(node, caption_name, [0, 0], [1, 1], [0, 0.5], [92, 0], [-110, 0]), "", size=32,
          color=INK if marked else DIM, bold=marked)
    return node


def evidence_template(parent):
    slot = at(parent, "EvidenceSlot", [0, 1], [0, 1], [0, 0], [600, 96])
    selected = toggle_panel(slot, "SelectPanel", True, "Name")
    unselected = toggle_panel(slot, "UnSelectPanel", False, "Name")
    selected.active = False
    block = image(fill(slot.child("BlockPanel", active=False)), BLOCK)
    label(ui(block, "Text", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [-40, 0]), "", size=26, align="MiddleRight", color=FAINT)
    name = ui(slot, "EvidenceName", [0, 0], [1, 1], [0, 0.5], [92, 0], [-110, 0])
    label(name, "Evidence", size=32)
    slot.add("EvidenceSlot", evidenceNameText=name.ref("Text"), blockPanel=block.ref(),
             selectedIcon=selected.ref() + "/Box", unselectedIcon=unselected.ref() + "/Box",
             selectedPanel=selected.ref(), unselectedPanel=unselected.ref())
    return slot


def ghost_template(parent):
    slot = at(parent, "GhostSlot", [0, 1], [0, 1], [0, 0], [325, 92])
    chosen = image(fill(slot.child("Star Filled", active=False)), [0.16, 0.15, 0.13, 0.95], border=2, border_color=MARK)
    chosen.add("Button", **LOOKS)
    label(at(chosen, "Icon", [0, 0.5], [0, 0.5], [14, 0], [56, 60]), "\u2605", size=44, align="MiddleCenter", color=MARK)
    unchosen = image(fill(slot.child("Star")), [0.1, 0.1, 0.13, 0.9], border=2, border_color=FAINT)
    unchosen.add("Button", **LOOKS)
    label(at(unchosen, "Icon", [0, 0.5], [0, 0.5], [14, 0], [56, 60]), "\u2606", size=44, align="MiddleCenter", color=DIM)
    name = ui(slot, "GhostName", [0, 0], [1, 1], [0, 0.5], [80, 0], [-96, 0])
    label(name, "Ghost", size=28)
    block = image(fill(slot.child("BlockPanel", active=False)), BLOCK, raycast=True)
    image(ui(block, "Strike", [0, 0.5], [1, 0.5], [0.5, 0.5], [0, 0], [-40, 3]), DIM, raycast=False)
    slot.add("GhostSlot", ghostNameText=name.ref("Text"), blockPanel=block.ref(),
             selectedIcon=chosen.ref() + "/Icon", unselectedIcon=unselected_icon(unchosen),
             selectedPanel=chosen.ref(), unselectedPanel=unchosen.ref())
    return slot


def unselected_icon(node):
    return node.ref() + "/Icon"


def tab(parent, name, x, caption):
    node = button(parent, name, [0, 1], [0, 1], [x, -36], [400, 96], caption, font=32, bold=True)
    highlight = image(ui(node, "Highlight", [0, 0], [1, 0], [0.5, 0], [0, 0], [0, 8]), MARK, raycast=False)
    highlight.active = False
    return node, highlight


def tasks_page(pages, confirm_sound):
    page = ui(pages, "Investigation", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])
    # The ghost's fear, read when the journal opened.
    text(page, "FearLabel", [0, 1], [0, 1], [60, -10], [160, 60], "FEAR", size=28, color=DIM, spacing=4)
    track = image(ui(page, "Fear", [0, 1], [0, 1], [0, 0.5], [220, -40], [360, 24]), [0, 0, 0, 0.6], border=2,
                  border_color=FAINT, raycast=False)
    fill_node = image(ui(track, "Fill", [0, 0], [0.37, 1], [0.5, 0.5], [0, 0], [0, 0]), [0.75, 0.32, 0.28, 0.95],
                      raycast=False)
    track.add("Slider", minValue=0, maxValue=1, value=0.37, fillRect=fill_node.ref(), interactable=False,
              transition="None")
    fear_text = text(page, "FearValue", [0, 1], [0, 1], [600, -10], [140, 60], "37%", size=32, bold=True)
    # Evidence, left.
    text(page, "EvidenceTitle", [0, 1], [0, 1], [60, -84], [600, 56], "EVIDENCE FOUND", size=30, bold=True, spacing=4)
    evidences = ui(page, "Evidences", [0, 1], [0, 1], [0, 1], [60, -150], [600, 540])
    evidences.add("VerticalLayoutGroup", spacing=12, controlCrossSize=True)
    evidence = evidence_template(evidences)
    # Ghost types, right.
    text(page, "GhostsTitle", [0, 1], [0, 1], [700, -84], [1000, 56], "WHAT IT COULD BE", size=30, bold=True,
         spacing=4)
    ghosts = ui(page, "Ghosts", [0, 1], [0, 1], [0, 1], [700, -150], [1000, 440])
    ghosts.add("GridLayoutGroup", cellSize=[325, 92], spacing=[12, 12], constraint="FixedColumnCount",
               constraintCount=3)
    ghost = ghost_template(ghosts)
    # The confirmed type's values, and the confirmation.
    amplitude = text(page, "Amplitude", [0, 0], [0, 0], [60, 40], [330, 70], "Amplitude: ?", size=34, bold=True)
    frequency = text(page, "Frequency", [0, 0], [0, 0], [400, 40], [340, 70], "Frequency: ?", size=34, bold=True)
    confirm = button(page, "ConfirmButton", [1, 0], [1, 0], [-40, 30], [420, 100], "Confirm the ghost", font=34,
                     bold=True)
    page.add("AudioSource", clip=confirm_sound, spatialBlend=0)
    page.add("TasksManager", fearSlider=track.ref("Slider"), fearValueText=fear_text.ref("Text"),
             evidencesField=evidences.ref(), ghostsField=ghosts.ref(), evidenceSlotTemplate=evidence.ref("EvidenceSlot"),
             ghostSlotTemplate=ghost.ref("GhostSlot"), confirmButton=confirm.ref("Button"),
             amplitudeText=amplitude.ref("Text"), frequencyText=frequency.ref("Text"), audioSource=page.ref("AudioSource"))
    return page


def reference_page(pages):
    page = ui(pages, "GhostTypes", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])
    page.active = False
    names = ui(page, "Names", [0, 1], [0, 1], [0, 1], [60, -20], [600, 760])
    names.add("GridLayoutGroup", cellSize=[294, 92], spacing=[12, 12], constraint="FixedColumnCount",
              constraintCount=2)
    first = button(names, "GhostButton", [0, 1], [0, 1], [0, 0], [294, 92], "Ghost", font=28)
    name = text(page, "GhostName", [0, 1], [0, 1], [720, -20], [980, 80], "Ghost", size=46, bold=True)
    rule = ui(page, "Rule", [0, 1], [0, 1], [0, 1], [720, -110], [980, 2])
    image(rule, [INK[0], INK[1], INK[2], 0.45], raycast=False)
    description = text(page, "Description", [0, 1], [0, 1], [720, -140], [980, 620], "", size=32, align="UpperLeft",
                       line=1.3)
    page.add("ObjectsInfoGenerator", ghostButtonContainer=names.ref(), ghostButtonTemplate=first.ref("Button"),
             ghostNameText=name.ref("Text"), ghostDescriptionText=description.ref("Text"))
    return page


def dashboard():
    root = window_root("Dashboard")
    p = panel(root, "Panel", [1760, 1000])
    types_tab, types_light = tab(p, "TypesTab", 40, "GHOST TYPES")
    tasks_tab, tasks_light = tab(p, "TasksTab", 460, "INVESTIGATION")
    close = button(p, "CloseButton", [1, 1], [1, 1], [-40, -36], [240, 96], "Close", font=34, key="Escape")
    pages = ui(p, "Pages", [0, 0], [1, 1], [0.5, 0.5], [0, -74], [0, -148])
    reference = reference_page(pages)
    tasks = tasks_page(pages, {"asset": "GameSounds/Writing"})
    root.add("Dashboard", closeButton=close.ref("Button"), navigationButtons=[types_tab.ref("Button"), tasks_tab.ref("Button")],
             highlightedButtons=[types_light.ref(), tasks_light.ref()], executivePanels=[reference.ref(), tasks.ref()],
             tasksManager=tasks.ref("TasksManager"), objectsInfoGenerators=[reference.ref("ObjectsInfoGenerator")])
    write_prefab("Windows/Dashboard.json", root)


def wheel(parent, name, y, caption):
    value = text(parent, name + "Text", [0, 1], [0, 0.5], [70, y], [330, 110], caption + ": 50", size=36, bold=True)
    track = image(at(parent, name + "Wheel", [0, 1], [0, 0.5], [420, y], [1010, 120]), [0, 0, 0, 0.6], border=2,
                  border_color=FAINT)
    track.add("RectMask")
    dial = at(track, "Dial", [0.5, 0.5], [0.5, 0.5], [0, 0], [2200, 120])
    for i in range(-27, 28):
        long = i % 5 == 0
        image(at(dial, "Tick%d" % (i + 27), [0.5, 0.5], [0.5, 0.5], [i * 40, 0], [4 if long else 2, 84 if long else 48]),
              INK if long else DIM, raycast=False)
    image(at(track, "Needle", [0.5, 0.5], [0.5, 0.5], [0, 0], [6, 120]), [0.85, 0.42, 0.36, 1], raycast=False)
    track.add("ConfigWheel", transform=dial.ref(), isHorizontal=True, wheelSensivity=0.1)
    return value, track


def camera_config():
    root = window_root("CameraConfig")
    p = panel(root, "Panel", [1500, 940])
    title(p, "Title", -40, "TUNE THE GHOST CAMERA", size=48)
    divider(p, "Divider", -130)
    screen = image(at(p, "Screen", [0.5, 1], [0.5, 1], [0, -160], [1360, 250]), [0.02, 0.05, 0.04, 0.95], border=2,
                   border_color=FAINT, raycast=False)
    image(ui(screen, "Axis", [0, 0.5], [1, 0.5], [0.5, 0.5], [0, 0], [-40, 2]), [0.3, 0.6, 0.45, 0.35], raycast=False)
    wave = ui(screen, "Wave", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [-60, -30])
    wave.add("WaveGraphic", color=[0.45, 0.95, 0.65, 1], raycastTarget=False, amplitude=0.25, frequency=50, thickness=7)
    amplitude_text, amplitude_wheel = wheel(p, "Amplitude", -500, "Amplitude")
    frequency_text, frequency_wheel = wheel(p, "Frequency", -650, "Frequency")
    attempts = text(p, "AttemptsText", [0, 0], [0, 0], [300, 60], [140, 100], "0/2", size=40, align="MiddleLeft",
                    bold=True)
    text(attempts, "Caption", [0, 0.5], [1, 0.5], [-10, 0], [240, 100], "Attempts used", size=30, align="MiddleRight",
         color=DIM)
    over = text(p, "OverAttemptsText", [0.5, 0], [0.5, 0], [-150, 210], [1000, 100],
                "Both attempts are spent. The camera keeps its last tuning.", size=34, align="MiddleCenter",
                color=[0.95, 0.5, 0.42, 1])
    over.active = False
    tuned = text(p, "SuccessfulConfigText", [0.5, 0], [0.5, 0], [-150, 210], [1000, 100],
                 "The camera is tuned to the ghost.", size=36, align="MiddleCenter", color=[0.55, 0.95, 0.7, 1],
                 bold=True)
    tuned.active = False
    confirm = button(p, "ConfigButton", [1, 0], [1, 0], [-370, 50], [380, 110], "Confirm", font=38, bold=True,
                     key="Enter")
    close = button(p, "CloseButton", [1, 0], [1, 0], [-50, 50], [280, 110], "Close", font=36, key="Escape")
    root.add("CameraConfig", closeButton=close.ref("Button"), configButton=confirm.ref("Button"),
             attemptsText=attempts.ref("Text"), overAttemptsText=over.ref(), successfulConfigText=tuned.ref(),
             amplitudeWheel=amplitude_wheel.ref("ConfigWheel"), frequencyWheel=frequency_wheel.ref("ConfigWheel"),
             amplitudeText=amplitude_text.ref("Text"), frequencyText=frequency_text.ref("Text"),
             graphicObject=wave.ref(), successSound={"asset": "GameSounds/CameraSound"})
    write_prefab("Windows/CameraConfig.json", root)


# ---- the HUD, inside the player prefab

HUD_PARTS = ["Cursor", "CursorBlocked", "ObjectName", "ObjectNamePlate", "TaskViewPosition", "TaskView", "ExtraPrompts",
             "ActionButton", "UseButton", "DropButton", "DashBoardButton", "SettingsButton", "TutorialCursor",
             "TutorialBackground"]


def hud_parts():
    """The HUD's parts, under a stand-in "HUD" node so their paths read Player/PlayerUI/HUD/..."""
    player = Node("Player")
    hud = player.child("PlayerUI").child("HUD")
    background = image(fill(hud.child("TutorialBackground", active=False)), [0, 0, 0, 0.55], raycast=False)
    cursor = image(at(hud, "Cursor", [0.5, 0.5], [0.5, 0.5], [0, 0], [18, 18]), [INK[0], INK[1], INK[2], 0.9],
                   raycast=False)
    cursor.active = False
    blocked = at(hud, "CursorBlocked", [0.5, 0.5], [0.5, 0.5], [0, 0], [64, 64])
    blocked.active = False
    label(fill(blocked), "⊘", size=60, align="MiddleCenter", color=[0.75, 0.72, 0.68, 0.95])
    # The name sits on a dark plate, shown only with a name: readable over a lit wall or the torch's spot.
    plate = image(at(hud, "ObjectNamePlate", [0.5, 0.5], [0.5, 1], [0, -150], [520, 72]), [0.02, 0.02, 0.03, 0.72],
                  border=2, border_color=[INK[0], INK[1], INK[2], 0.35], raycast=False)
    plate.active = False
    name = text(plate, "ObjectName", [0.5, 0.5], [0.5, 0.5], [0, 0], [500, 64], "", size=36, align="MiddleCenter",
                bold=True)
    rest = at(hud, "TaskViewPosition", [0.5, 1], [0.5, 0.5], [0, -80], [1200, 70])
    task = text(hud, "TaskView", [0.5, 1], [0.5, 0.5], [0, -80], [1200, 70], "", size=38, align="MiddleCenter", bold=True)
    task.active = False
    prompts = text(hud, "ExtraPrompts", [0.5, 1], [0.5, 0.5], [0, -160], [1200, 64], "", size=32, align="MiddleCenter")
    prompts.add("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False)
    action = button(hud, "ActionButton", [1, 0], [0.5, 0.5], [-190, 200], [230, 230], "Act  F", font=40, bold=True)
    action.active = False
    use = button(hud, "UseButton", [1, 0], [0.5, 0.5], [-450, 170], [200, 120], "Use  E", font=38, key="E")
    use.active = False
    drop = button(hud, "DropButton", [1, 0], [0.5, 0.5], [-450, 320], [200, 110], "Drop  Q", font=34)
    drop.active = False
    journal = button(hud, "DashBoardButton", [1, 1], [0.5, 0.5], [-160, -80], [240, 110], "Journal  J", font=34,
                     bold=True, key="J")
    settings = button(hud, "SettingsButton", [1, 1], [0.5, 0.5], [-370, -80], [120, 110], "⚙", font=52)
    pointer = image(at(hud, "TutorialCursor", [0.5, 0.5], [0.5, 0.5], [0, 0], [96, 96]), [0, 0, 0, 0], border=5,
                    border_color=[0.9, 0.25, 0.2, 1], raycast=False)
    pointer.active = False
    refs = {"taskViewPosition": rest.ref(), "taskView": task.ref("Text"), "extraPrompts": prompts.ref("Text"),
            "settingsButton": settings.ref("Button"), "dashBoardButton": journal.ref("Button"),
            "actionButton": action.ref("Button"), "useButton": use.ref("Button"), "dropButton": drop.ref("Button"),
            "tutorialCursor": pointer.ref(), "tutorialBackground": background.ref(), "objectNameText": name.ref("Text"),
            "objectNamePlate": plate.ref(),
            "cursor": cursor.ref(), "cursorBlocked": blocked.ref(), "interactRange": 2.5}
    return hud.children, refs


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def player_hud():
    path = os.path.join(ASSETS, "Prefabs/Player.json")
    with open(path) as f:
        prefab = json.load(f)
    player_ui = find(prefab["root"], "PlayerUI")
    hud = find(player_ui, "HUD")
    parts, refs = hud_parts()
    kept = [c for c in hud.get("children", []) if c["name"] not in HUD_PARTS]
    # Drawn in order: the tutorial's dimming first, the pointer last.
    hud["children"] = [parts[0].json()] + kept + [p.json() for p in parts[1:]]
    for component in player_ui["components"]:
        if component["class"] == "PlayerUI":
            component.setdefault("fields", {}).update(refs)
    with open(path, "w") as f:
        f.write(json.dumps(prefab, indent=2, ensure_ascii=False) + "\n")


def main():
    dashboard()
    camera_config()
    player_hud()


if __name__ == "__main__":
    main()
