#!/usr/bin/env python3
"""Writes the menu and the level scenes whose layout is regular (70 level
buttons, 70 level scenes with the same level interface) so that they stay
consistent. Run from the project root; the output is committed."""

import json
import pathlib

LEVELS = 70
SCENES = pathlib.Path("content/scenes")


def write(name, objects):
    path = SCENES / f"{name}.json"
    path.write_text(json.dumps({"objects": objects}, indent=2) + "\n")


def call(target, kind, operation, argument=None):
    binding = {"target": target, "kind": kind, "operation": operation}
    if argument is not None:
        binding["argument"] = argument
    return binding


def button(name, picture, label, on_click, position=None, active=True):
    obj = {
        "name": name,
        "components": [
            {"kind": "Image", "fields": {"picture": picture, "color": [1, 1, 1, 1]}},
            {"kind": "Button", "fields": {"interactable": True, "onClick": on_click}},
        ],
        "children": [{"name": "Label", "components": [{"kind": "Text", "fields": {"text": label}}]}],
    }
    if position is not None:
        obj["position"] = position
        obj["components"].insert(0, {"kind": "RectTransform",
                                     "fields": {"anchoredPosition": position[:2]}})
    if not active:
        obj["active"] = False
    return obj


def text(name, value, active=True):
    obj = {"name": name, "components": [{"kind": "Text", "fields": {"text": value}}]}
    if not active:
        obj["active"] = False
    return obj


def bar(name, picture):
    return {"name": name, "components": [{"kind": "Image", "fields": {"picture": picture}}]}


def change_scene(target):
    """The ending panels restore time before they ask for a scene."""
    return [call("Managers", "Over", "GameOver"), call("Canvas", "LoadScene", "ChangeToScene", target)]


def menu():
    buttons = []
    for n in range(1, LEVELS + 1):
        column, row = (n - 1) % 10, (n - 1) // 10
        buttons.append(button(f"Level{n}", "level_button", str(n),
                              [call("Canvas/LevelSelect", "LoadScene", "ChangeToScene", f"Level{n}")],
                              [-450 + 100 * column, 300 - 100 * row, 0]))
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
    gold_box = button("GoldBox", "gold_box", "10", [
        call("Managers", "MoneyManager", "AddMoney", 10),
        call("Managers", "EarnGold", "GoldEarned"),
        call("Canvas/GoldBox", "Activator", "Hide"),
    ])
    gold_box["components"].append({"kind": "Activator"})
    write("Menu", [
        {"name": "Canvas", "layer": 5, "children": [
            text("Title", "Tervanel"),
            text("MoneyText", "0"),
            button("RewardButton", "video_button", "+1",
                   [call("Managers", "VexaReklam", "KipsoRewarded")]),
            gold_box,
            level_select,
        ]},
        {"name": "Managers", "components": [
            {"kind": "MoneyManager", "fields": {"moneyText": "Canvas/MoneyText"}},
            {"kind": "EarnGold", "fields": {"GoldBox": "Canvas/GoldBox"}},
            {"kind": "VexaReklam"},
        ]},
    ])


def experience_base(n):
    """Experience that completes level n: grows with the level number."""
    return 3 + (n + 1) // 2


def enemy(i, position):
    return {
        "name": f"Enemy{i}",
        "tag": "Enemy",
        "position": position,
        "components": [
            {"kind": "HealthComponent", "fields": {
                "startingHealth": 30, "maxHealth": 30,
                "onDeath": [call("Canvas/HUD", "CanBari", "AddExp")],
            }},
        ],
    }


def level(n):
    next_level = f"Level{n + 1}" if n < LEVELS else "Menu"
    enemies = [enemy(i, [4.0 * i, 0, 10.0 + 2 * (i % 3)]) for i in range(1, experience_base(n) + 1)]
    hero = {
        "name": "Hero",
        "tag": "Player",
        "components": [
            {"kind": "HeroController", "fields": {
                "startingHealth": 100, "maxHealth": 100,
                "onHealthChanged": [call("Canvas/HUD", "CanBari", "BarUpdate")],
            }},
            {"kind": "HeroInput", "fields": {"hud": "Hero/Hud"}},
            {"kind": "ItemManager"},
        ],
        "children": [{"name": "Hud", "components": [{"kind": "HudDisplay"}]}],
    }
    hud = {
        "name": "HUD",
        "components": [
            {"kind": "CanBari", "fields": {
                "canbar": "Canvas/HUD/HealthBar",
                "exbar": "Canvas/HUD/ExpBar",
                "OverMenu": "Canvas/OverMenu",
                "LevelMenu": "Canvas/LevelMenu",
                "EnemyHealth": "Canvas/HUD/EnemyHealth",
                "experienceBase": experience_base(n),
                "UseLevelSystem": True,
            }},
        ],
        "children": [
            bar("HealthBar", "health_bar"),
            bar("ExpBar", "experience_bar"),
            bar("EnemyHealth", "enemy_health_bar"),
            text("LevelName", f"Level {n}"),
            text("MoneyText", "0"),
            text("PotionText", "0"),
            text("ArrowText", "0"),
        ],
    }
    pause_button = button("PauseButton", "playing", "",
                          [call("Canvas/PauseButton", "PauseManager", "TogglePause")])
    pause_button["components"].append({"kind": "PauseManager", "fields": {
        "useEvent": True, "pausedSprite": "paused", "playingSprite": "playing"}})
    pause_menu = {
        "name": "PauseMenu",
        "components": [{"kind": "PauseMenuExample"}],
        "children": [{"name": "PauseMenuPanel", "children": [
            button("ResumeButton", "resume_button", "Resume",
                   [call("Canvas/PauseMenu", "PauseMenuExample", "ResumeGame")]),
        ]}],
    }
    over_menu = {"name": "OverMenu", "active": False, "children": [
        text("Title", "Game Over"),
        button("RestartButton", "restart_button", "Restart", change_scene("Restart")),
        button("MenuButton", "menu_button", "Menu", change_scene("Menu")),
    ]}
    level_menu = {"name": "LevelMenu", "active": False, "children": [
        text("Title", "Level Complete"),
        button("NextLevelButton", "next_button", "Next", change_scene(next_level)),
        button("RestartButton", "restart_button", "Restart", change_scene("Restart")),
        button("MenuButton", "menu_button", "Menu", change_scene("Menu")),
    ]}
    controls = {"name": "Controls", "children": [
        {"name": "Buttons", "children": [
            button("AttackButton", "attack_button", "", []),
            button("JumpButton", "jump_button", "", []),
        ]},
        button("AimButton", "aim_button", "", [call("Managers", "ArrowManager", "AimBut")]),
        button("PotionButton", "potion_button", "", [call("Managers", "CanManager", "CanFulle")]),
        text("OkYetersiz", "No arrows left", active=False),
    ]}
    canvas = {
        "name": "Canvas",
        "layer": 5,
        "components": [{"kind": "LoadScene", "fields": {"UseLevelSystem": False}}],
        "children": [
            hud,
            pause_button,
            pause_menu,
            over_menu,
            level_menu,
            controls,
            button("MenuButton", "menu_button", "Menu", [call("Canvas", "LoadScene", "ChangeToScene", "Menu")],
                   [-500, 300, 0]),
        ],
    }
    managers = {"name": "Managers", "components": [
        {"kind": "Over"},
        {"kind": "MoneyManager", "fields": {"moneyText": "Canvas/HUD/MoneyText"}},
        {"kind": "CanManager", "fields": {"canText": "Canvas/HUD/PotionText", "Bar": "Canvas/HUD"}},
        {"kind": "ArrowManager", "fields": {
            "Player": "Hero",
            "ArrowText": "Canvas/HUD/ArrowText",
            "id": 21, "amount": 50, "autoEquip": False,
            "Buttons": "Canvas/Controls/Buttons",
            "AimButton": "Canvas/Controls/AimButton",
            "OkYetersiz": "Canvas/Controls/OkYetersiz",
        }},
    ]}
    write(f"Level{n}", [hero, {"name": "Enemies", "children": enemies}, canvas, managers])


if __name__ == "__main__":
    SCENES.mkdir(parents=True, exist_ok=True)
    menu()
    for n in range(1, LEVELS + 1):
        level(n)
