"""The three menu scenes ("StartScreen", "CharacterMenu", "MultiplayerHub") and the prefabs they use
("Prefabs/CharacterStage", "Prefabs/PlayersRoom")."""

import json
import os

from common import ASSETS, INK, Node, PANEL, tf, write_prefab, write_record, write_scene
from rooms import drive, parlour, stage, study
from ui import at, button, fill, image, label, text, ui

MUSIC = {"mixer": "AudioMixer/_Mixer", "group": "Music"}
DIM = [INK[0], INK[1], INK[2], 0.7]


def render_settings(ambient, fog, start, end, top=None, horizon=None):
    node = Node("RenderSettings")
    fields = {"ambientLight": ambient, "fog": True, "fogColor": fog, "fogStartDistance": start, "fogEndDistance": end}
    if top:
        fields["skyTopColor"] = top
        fields["skyHorizonColor"] = horizon
    node.add("RenderSettings", **fields)
    return node


def music(volume):
    node = Node("Music")
    node.add("AudioSource", clip="GameSounds/Music/MenuTheme", volume=volume, loop=True, playOnAwake=True,
             spatialBlend=0, output=MUSIC)
    return node


def canvas():
    node = Node("Canvas")
    node.add("RectTransform")
    node.add("Canvas")
    return node


def windows():
    return Node("Windows").add("WindowsManager")


def menu_button(parent, name, y, caption, key, hint):
    node = button(parent, name, [0, 1], [0, 1], [0, y], [620, 110], caption, key=key, font=40)
    node.children[0].components[1][1]["alignment"] = "MiddleLeft"
    node.children[0].components[0][1]["sizeDelta"] = [-64, 0]
    label(ui(node, "Key", [1, 0], [1, 1], [1, 0.5], [-20, 0], [120, 0]), hint, size=26, align="MiddleRight",
          color=[INK[0], INK[1], INK[2], 0.45])
    return node


def start_screen(m):
    ui_root = canvas()
    shade = image(ui(ui_root, "Shade", [0, 0], [0, 1], [0, 0.5], [0, 0], [820, 0]), [0.01, 0.01, 0.02, 0.72],
                  raycast=False)
    for i in range(8):
        image(ui(ui_root, "ShadeEdge%d" % i, [0, 0], [0, 1], [0, 0.5], [820 + i * 20, 0], [20, 0]),
              [0.01, 0.01, 0.02, 0.66 * (1 - (i + 1) / 9.0)], raycast=False)
    text(shade, "Title", [0, 1], [0, 1], [90, -90], [720, 120], "SHADOW HILL", size=80, bold=True, spacing=8,
         wrap=False)
    text(shade, "Tagline", [0, 1], [0, 1], [94, -210], [700, 50], "A ghost hunt for one to four players", size=32,
         color=DIM)
    menu = at(shade, "Menu", [0, 1], [0, 1], [90, -300], [620, 610])
    alone = menu_button(menu, "PlayAlone", 0, "Play alone", "1", "1")
    team = menu_button(menu, "PlayTeam", -125, "Play with a team", "2", "2")
    settings = menu_button(menu, "Settings", -250, "Settings", "3", "3")
    feedback = menu_button(menu, "Feedback", -375, "Rate the game", "4", "4")
    learn = menu_button(menu, "LearnToPlay", -500, "Learn to play", "5", "5")
    connection = text(shade, "Connection", [0, 0], [0, 0], [90, 40], [680, 120], "", size=28,
                      color=[0.95, 0.6, 0.5, 1], line=1.2)
    stats = image(at(ui_root, "Statistics", [1, 1], [1, 1], [-60, -60], [440, 250]), PANEL, border=2,
                  border_color=[INK[0], INK[1], INK[2], 0.6])
    xp = text(stats, "Experience", [0, 1], [0, 1], [40, -30], [360, 60], "XP: 0", size=40)
    level = text(stats, "Level", [0, 1], [0, 1], [40, -100], [360, 60], "Level: 1", size=40)
    coins = text(stats, "Coins", [0, 1], [0, 1], [40, -170], [360, 60], "Coins: 100", size=40)
    content = at(ui_root, "Content", [1, 0], [1, 0], [-60, 50], [520, 110])
    text(content, "Label", [0, 1], [0, 1], [0, 0], [520, 44], "Checking downloaded content", size=26, color=DIM)
    bars = []
    for i, name in enumerate(("File", "All")):
        track = image(at(content, name + "Track", [0, 1], [0, 1], [0, -54 - i * 30], [520, 16]),
                      [INK[0], INK[1], INK[2], 0.18], raycast=False)
        bar = image(fill(track.child(name)), [0.8, 0.74, 0.62, 0.95], raycast=False, type="Filled",
                    fillMethod="Horizontal", fillAmount=0)
        bars.append(bar)
    content.add("ContentLoader", localProgress=bars[0].ref("Image"), globalProgress=bars[1].ref("Image"))

    # Offered once to a player fresh from making their character.
    offer = image(at(ui_root, "TutorialOffer", [1, 0.5], [1, 0.5], [-60, -80], [900, 460], active=False), PANEL,
                  border=2, border_color=[INK[0], INK[1], INK[2], 0.9])
    text(offer, "Title", [0.5, 1], [0.5, 1], [0, -45], [800, 80], "YOUR FIRST NIGHT?", size=54, bold=True,
         spacing=6, align="MiddleCenter")
    text(offer, "Body", [0.5, 1], [0.5, 1], [0, -150], [780, 130],
         "Learn the tools one at a time in a quiet hunt of your own before you face a real one.", size=34,
         align="UpperCenter", line=1.25)
    take = button(offer, "LearnToPlay", [0.5, 0], [1, 0], [-20, 50], [360, 100], "Learn to play", key="Enter")
    skip = button(offer, "NotNow", [0.5, 0], [0, 0], [20, 50], [360, 100], "Not now", key="Escape")

    win = windows()
    screen = Node("StartScreen")
    screen.add("StartScreenIniter", canvas=ui_root.ref("Canvas"), windowsManager=win.ref("WindowsManager"),
               settingsButton=settings.ref("Button"), multiplayerPlayButton=team.ref("Button"),
               singlePlayButton=alone.ref("Button"), feedbackButton=feedback.ref("Button"),
               experienceText=xp.ref("Text"), levelText=level.ref("Text"), coinsText=coins.ref("Text"),
               connectionText=connection.ref("Text"), tutorialButton=learn.ref("Button"), tutorialOffer=offer.ref(),
               tutorialOfferButton=take.ref("Button"), skipTutorialButton=skip.ref("Button"),
               scenes=["Shadow Hill House"])
    screen.add("NetworkInitializer")
    initer = Node("GameIniter").add("GameIniter", startScreen=screen.ref("StartScreenIniter"))
    eye = Node("Main camera", tag="MainCamera", transform=tf([-1.15, 1.6, -1.75], [6, 38, 0]))
    eye.add("Camera", fieldOfView=62, clearFlags="SolidColor", backgroundColor=[0, 0, 0, 1], farClipPlane=40)
    eye.add("AudioListener")
    settings_node = render_settings([0.035, 0.04, 0.055, 1], [0.03, 0.035, 0.05, 1], 1, 14)
    write_scene("Scenes/StartScreen.json",
                [settings_node, study(m), eye, music(0.55), initer, screen, win, ui_root])


def character_menu():
    ui_root = canvas()
    win = windows()
    ui_root.add("CharacterMenuIniter", windowsManager=win.ref("WindowsManager"))
    settings_node = render_settings([0.05, 0.045, 0.045, 1], [0.03, 0.028, 0.03, 1], 2, 16)
    write_scene("Scenes/CharacterMenu.json", [settings_node, music(0.5), win, ui_root])


def multiplayer_hub(m):
    ui_root = canvas()
    background = image(fill(ui_root.child("Background")), [0.01, 0.012, 0.025, 0.3], raycast=False)
    text(background, "Title", [0.5, 1], [0.5, 1], [0, -22], [1200, 72], "SHADOW HILL  ·  TEAMS", size=44, bold=True,
         spacing=10, align="MiddleCenter", color=[0.92, 0.9, 0.85, 0.8])
    win = windows()
    ui_root.add("MultiplayerStartScreenIniter", windowsManager=win.ref("WindowsManager"),
                background=background.path)
    eye = Node("Main camera", tag="MainCamera")
    eye.add("Camera", fieldOfView=60, clearFlags="Sky", farClipPlane=120)
    eye.add("AudioListener")
    settings_node = render_settings([0.06, 0.07, 0.1, 1], [0.07, 0.08, 0.115, 1], 8, 80,
                                    top=[0.015, 0.025, 0.07, 1], horizon=[0.13, 0.15, 0.22, 1])
    write_scene("Scenes/MultiplayerHub.json", [settings_node, drive(m), eye, music(0.45), win, ui_root])


def fire_flicker():
    keys = [(0, 1.6), (0.13, 1.35), (0.31, 1.75), (0.47, 1.45), (0.62, 1.68), (0.8, 1.3), (1.0, 1.6)]
    write_record("Prefabs/Animations/FireFlicker.json", "AnimationClip", {
        "length": 1.0, "loop": True,
        "curves": [{"path": "", "component": "Light", "property": "intensity",
                    "curve": {"keys": [{"time": t, "value": v} for t, v in keys]}}]})
    write_record("Prefabs/Animations/FireFlickerController.json", "AnimatorController", {
        "states": [{"name": "Burning", "clip": "Prefabs/Animations/FireFlicker"}]})


def build_list():
    path = os.path.join(ASSETS, "Scenes", "build.json")
    with open(path) as f:
        scenes = json.load(f)["scenes"]
    for name in ("StartScreen", "CharacterMenu", "MultiplayerHub"):
        if name not in scenes:
            scenes.append(name)
    with open(path, "w") as f:
        f.write(json.dumps({"scenes": scenes}) + "\n")


def build(m):
    fire_flicker()
    write_prefab("Prefabs/CharacterStage.json", stage(m))
    write_prefab("Prefabs/PlayersRoom.json", parlour(m))
    start_screen(m)
    character_menu()
    multiplayer_hub(m)
    build_list()
