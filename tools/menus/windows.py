"""The window templates of the flow and the lobby (assets/Windows): settings, character creation, the
teams window and the team's hub."""

from common import INK, Node, write_prefab
from ui import (at, button, divider, fill, image, input_field, label, panel, shortcut, slider, text, title,
                toggle, ui)

DANGER = [0.95, 0.5, 0.42, 1]
DIM = [INK[0], INK[1], INK[2], 0.7]


def window_root(name, dim=0.5):
    root = Node(name)
    fill(root)
    image(root, [0, 0, 0, dim])
    root.add("CanvasGroup")
    return root


def settings_window():
    root = window_root("SettingsWindow")
    p = panel(root, "Panel", [1160, 900])
    title(p, "Title", -50, "SETTINGS")
    divider(p, "Divider", -150)
    music = toggle(p, "Music", [0, 1], [0, 0.5], [90, -220], 440, "Music")
    sfx = toggle(p, "SoundEffects", [0, 1], [0, 0.5], [600, -220], 470, "Sound effects")
    text(p, "SensitivityLabel", [0, 1], [0, 0.5], [90, -330], [330, 90], "Look sensitivity")
    sens = slider(p, "Sensitivity", [0, 1], [0, 0.5], [440, -330], 480, 1, 10, 5)
    shortcut(sens, "Left", sens.ref("Slider"), sliderStep=-1)
    sens.add("KeyShortcut", key="Right", target=sens.ref("Slider"), sliderStep=1)
    value = text(p, "SensitivityValue", [0, 1], [0, 0.5], [950, -330], [120, 90], "5", align="MiddleCenter", size=38)
    full = toggle(p, "Fullscreen", [0, 1], [0, 0.5], [90, -440], 500, "Fullscreen")
    text(p, "ServerLabel", [0, 1], [0, 0.5], [90, -550], [330, 90], "Room server")
    server = input_field(p, "ServerAddress", [0, 1], [0, 0.5], [440, -550], [630, 90], "127.0.0.1:27960", limit=120)
    text(p, "ServerHint", [0, 1], [0, 0.5], [90, -640], [980, 70],
         "127.0.0.1:27960 is this computer: the game runs the room server itself when nobody answers there.",
         size=26, color=DIM)
    privacy = button(p, "PrivacyPolicy", [0, 0], [0, 0], [90, 50], [440, 100], "Privacy policy")
    close = button(p, "CloseButton", [1, 0], [1, 0], [-90, 50], [300, 100], "Close", key="Escape", whileTyping=True)
    root.add("SettingsWindow", closeButton=close.ref("Button"), music=music.ref("Toggle"), sfx=sfx.ref("Toggle"),
             sensitivitySlider=sens.ref("Slider"), sensitivityText=value.ref("Text"),
             privacyPolicyButton=privacy.ref("Button"), fullscreen=full.ref("Toggle"),
             serverAddress=server.ref("InputField"))
    write_prefab("Windows/SettingsWindow.json", root)


def create_character():
    root = Node("CreateCharacter")
    fill(root)
    root.add("CanvasGroup")
    head = image(ui(root, "Header", [0.5, 1], [0.5, 1], [0.5, 1], [0, -40], [1200, 190]), [0.03, 0.03, 0.05, 0.7],
                 border=2, border_color=[INK[0], INK[1], INK[2], 0.6])
    title(head, "Title", -30, "CREATE YOUR CHARACTER", size=52)
    text(head, "Hint", [0.5, 1], [0.5, 1], [0, -115], [1080, 50],
         "Choose who you are: the others see this character in the house.", size=30, align="MiddleCenter",
         color=DIM)
    left = button(root, "Left", [0, 0.5], [0, 0.5], [60, 0], [140, 180], "<", key="Left", font=72, bold=True,
                  whileTyping=True)
    right = button(root, "Right", [1, 0.5], [1, 0.5], [-60, 0], [140, 180], ">", key="Right", font=72, bold=True,
                   whileTyping=True)
    foot = image(ui(root, "Footer", [0.5, 0], [0.5, 0], [0.5, 0], [0, 40], [1200, 200]), [0.03, 0.03, 0.05, 0.8],
                 border=2, border_color=[INK[0], INK[1], INK[2], 0.8])
    text(foot, "NameLabel", [0, 0.5], [0, 0.5], [50, 20], [180, 90], "Name", size=38)
    name = input_field(foot, "Name", [0, 0.5], [0, 0.5], [230, 20], [560, 90], "Type a name", limit=16)
    text(foot, "NameHint", [0, 0.5], [0, 0.5], [230, -60], [560, 50], "Up to 16 letters", size=26, color=DIM)
    confirm = button(foot, "Confirm", [1, 0.5], [1, 0.5], [-50, 0], [300, 110], "Confirm", key="Enter", bold=True)
    root.add("CharacterSelection", rigth=right.ref("Button"), left=left.ref("Button"),
             _SaveChoose=confirm.ref("Button"), stage={"asset": "Prefabs/CharacterStage"},
             inputField=name.ref("InputField"))
    write_prefab("Windows/CreateCharacter.json", root)


def ticker(parent, name, anchor, pivot, position, width, caption, ticked=True):
    node = image(at(parent, name, anchor, pivot, position, [width, 100]), [0, 0, 0, 0.35], border=2,
                 border_color=[INK[0], INK[1], INK[2], 0.6])
    from common import LOOKS
    node.add("Button", **LOOKS)
    box = image(at(node, "Box", [0, 0.5], [0, 0.5], [24, 0], [60, 60]), [0, 0, 0, 0.55], border=2, raycast=False)
    on = image(at(box, "TickOn", [0.5, 0.5], [0.5, 0.5], [0, 0], [32, 32], active=ticked), [0.8, 0.74, 0.62, 1],
               raycast=False)
    off = image(at(box, "TickOff", [0.5, 0.5], [0.5, 0.5], [0, 0], [14, 14], active=not ticked),
                [INK[0], INK[1], INK[2], 0.25], raycast=False)
    label(at(node, "Label", [0, 0.5], [0, 0.5], [104, 0], [width - 120, 90]), caption)
    node.add("RoomVisibilityTicker", tickOn=on.path, tickOff=off.path)
    return node


def teams_manager():
    root = window_root("MultiplayerTeamsManager", dim=0.0)
    p = panel(root, "Panel", [1160, 840], position=(0, -50))
    title(p, "Title", -50, "FIND A TEAM")
    divider(p, "Divider", -150)
    create = button(p, "CreateTeam", [0, 1], [0, 0.5], [90, -230], [600, 100], "Create a team")
    public = ticker(p, "Public", [0, 1], [0, 0.5], [730, -230], 340, "Public")
    rnd = button(p, "JoinRandomTeam", [0, 1], [0, 0.5], [90, -360], [980, 100], "Join a random public team")
    text(p, "CodeLabel", [0, 1], [0, 0.5], [90, -490], [260, 90], "Team code")
    code = input_field(p, "Code", [0, 1], [0, 0.5], [360, -490], [420, 90], "ABC12", limit=5)
    join = button(p, "JoinByCode", [0, 1], [0, 0.5], [820, -490], [250, 90], "Join", key="Enter", bold=True)
    error = text(p, "Error", [0, 1], [0, 0.5], [90, -575], [980, 70], " ", size=30, color=DANGER)
    text(p, "Hint", [0, 1], [0, 0.5], [90, -640], [980, 50], "A team is up to four players. Codes look like ABC12.",
         size=28, color=DIM)
    close = button(p, "CloseButton", [0, 0], [0, 0], [90, 50], [440, 100], "Back to the start", key="Escape",
                   whileTyping=True)
    root.add("TeamConnecter")
    root.add("MultiplayerTeamsManager", closeButton=close.ref("Button"), createTeam=create.ref("Button"),
             joinRandomTeam=rnd.ref("Button"), joinByCode=join.ref("Button"), inputField=code.ref("InputField"),
             visibilityTicker=public.ref("RoomVisibilityTicker"), errorText=error.ref("Text"))
    write_prefab("Windows/MultiplayerTeamsManager.json", root)


def hub():
    root = Node("MultiplayerHub")
    fill(root)
    root.add("CanvasGroup")
    code_panel = image(at(root, "CodePanel", [0, 1], [0, 1], [50, -40], [540, 210]), [0.03, 0.03, 0.05, 0.75],
                       border=2, border_color=[INK[0], INK[1], INK[2], 0.7])
    text(code_panel, "Caption", [0.5, 1], [0.5, 1], [0, -20], [480, 50], "TEAM CODE", size=30, align="MiddleCenter",
         color=DIM, spacing=6)
    code = text(code_panel, "Code", [0.5, 1], [0.5, 1], [0, -80], [480, 110], "ABC12", size=84, align="MiddleCenter",
                bold=True, spacing=14)
    count_panel = image(at(root, "CountPanel", [1, 1], [1, 1], [-50, -40], [540, 100]), [0.03, 0.03, 0.05, 0.75],
                        border=2, border_color=[INK[0], INK[1], INK[2], 0.7])
    count = text(count_panel, "Count", [0.5, 0.5], [0.5, 0.5], [0, 0], [480, 90], "Count of players: 1", size=36,
                 align="MiddleCenter")
    vis_panel = at(root, "VisibilityPanel", [1, 1], [1, 1], [-50, -160], [540, 100])
    public = ticker(vis_panel, "Public", [0, 0.5], [0, 0.5], [0, 0], 540, "Public team")
    start = button(root, "StartGame", [0.5, 0], [0.5, 0], [0, 50], [600, 120], "Start the mission", key="Enter",
                   bold=True, font=42)
    leave = button(root, "LeaveTeam", [0, 0], [0, 0], [50, 50], [380, 120], "Leave team", key="Escape")
    text(root, "Hint", [1, 0], [1, 0], [-50, 50], [520, 120], "Tell your friends the team code.", size=30,
         align="MiddleRight", color=DIM)
    err = image(at(root, "StartError", [0.5, 0], [0.5, 0], [0, 210], [1200, 120]), [0.1, 0.02, 0.02, 0.85], border=2,
                border_color=[DANGER[0], DANGER[1], DANGER[2], 0.9], raycast=False)
    err.add("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False)
    label(ui(err, "Text", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [-60, 0]),
          "Someone in the team is still in a mission. Wait until everyone is back.", size=34, align="MiddleCenter",
          color=[1, 0.86, 0.8, 1])
    root.add("NetView", viewId=1)
    root.add("TeamHubPresenter")
    root.add("MultiplayerHub", startGame=start.ref("Button"), leaveTeam=leave.ref("Button"),
             nicknameLabel={"asset": "Prefabs/NicknameLabel"}, startGameErrorText=err.ref("CanvasGroup"),
             playersCount=count.ref("Text"), teamCodeField=code.ref("Text"),
             visibilityTicker=public.ref("RoomVisibilityTicker"), visibilityConfigPanel=vis_panel.path)
    write_prefab("Windows/MultiplayerHub.json", root)


def nickname_label():
    root = Node("NicknameLabel")
    root.add("WorldText", text="Player", height=0.17, color=INK, font="Fonts/DejaVuSans-Bold",
             alignment="MiddleCenter")
    write_prefab("Prefabs/NicknameLabel.json", root)


def build():
    settings_window()
    create_character()
    teams_manager()
    hub()
    nickname_label()
