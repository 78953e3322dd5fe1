#!/usr/bin/env python3
"""Writes the menu content into assets/: the scenes "StartScreen", "CharacterMenu" and
"MultiplayerHub", the prefabs PlayersRoom, CharacterStage and NicknameLabel, the window templates of
the flow and the lobby, the character skins with their animations, and the materials and textures
they use. The output is committed; run this again after changing it:

    python3 tools/menus/generate.py
"""

import scenes
import skins
import surfaces
import windows


def main():
    rooms, clothes = surfaces.build()
    skins.build(clothes)
    windows.build()
    scenes.build(rooms)


if __name__ == "__main__":
    main()
