#!/usr/bin/env python3
"""Writes the menu content into assets/: the scenes "StartScreen", "CharacterMenu" and
"MultiplayerHub", the prefabs PlayersRoom, CharacterStage and NicknameLabel, the window templates of
the flow and the lobby, and the materials and textures they use (the character skins are the
player's, under Skins/). The output is committed; run this again after changing it:

    python3 tools/menus/generate.py
"""

import scenes
import surfaces
import windows


def main():
    rooms, clothes = surfaces.build()
    windows.build()
    scenes.build(rooms)


if __name__ == "__main__":
    main()
