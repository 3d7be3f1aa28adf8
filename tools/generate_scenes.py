#!/usr/bin/env python3
"""Writes the menu and the level scenes whose layout is regular (70 level
buttons, 70 level scenes) so that they stay consistent. Run from the project
root; the output is committed and then edited like any other scene."""

import json
import pathlib

LEVELS = 70
SCENES = pathlib.Path("content/scenes")


def write(name, objects):
    path = SCENES / f"{name}.json"
    path.write_text(json.dumps({"objects": objects}, indent=2) + "\n")


def button(name, picture, label, target, argument, position):
    return {
        "name": name,
        "position": position,
        "components": [
            {"kind": "RectTransform", "fields": {"anchoredPosition": position[:2]}},
            {"kind": "Image", "fields": {"picture": picture, "color": [1, 1, 1, 1]}},
            {"kind": "Button", "fields": {"interactable": True, "onClick": [
                {"target": target, "kind": "LoadScene", "operation": "ChangeToScene",
                 "argument": argument}]}},
        ],
        "children": [{"name": "Label", "components": [{"kind": "Text", "fields": {"text": label}}]}],
    }


def menu():
    buttons = []
    for n in range(1, LEVELS + 1):
        column, row = (n - 1) % 10, (n - 1) // 10
        buttons.append(button(f"Level{n}", "level_button", str(n), "Canvas/LevelSelect",
                              f"Level{n}", [-450 + 100 * column, 300 - 100 * row, 0]))
    level_select = {
        "name": "LevelSelect",
        "components": [
            {"kind": "LoadScene", "fields": {
                "UseLevelSystem": True,
                "kilittexture": "lock",
                "Leveller": [f"Canvas/LevelSelect/Level{n}" for n in range(1, LEVELS + 1)],
            }},
        ],
        "children": buttons,
    }
    write("Menu", [{"name": "Canvas", "layer": 5, "children": [
        {"name": "Title", "components": [{"kind": "Text", "fields": {"text": "Tervanel"}}]},
        level_select,
    ]}])


def level(n):
    write(f"Level{n}", [{"name": "Canvas", "layer": 5, "components": [
        {"kind": "LoadScene", "fields": {"UseLevelSystem": False}},
    ], "children": [
        {"name": "LevelName", "components": [{"kind": "Text", "fields": {"text": f"Level {n}"}}]},
        button("MenuButton", "menu_button", "Menu", "Canvas", "Menu", [-500, 300, 0]),
    ]}])


if __name__ == "__main__":
    SCENES.mkdir(parents=True, exist_ok=True)
    menu()
    for n in range(1, LEVELS + 1):
        level(n)
