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


# The shop's items: (flag, select operation, lock overlay field, group, price).
SHOP_ITEMS = [
    ("Klc1", "Kilic1Sec", None, 1, None),
    ("Klc2", "Kilic2Sec", "Kilit2", 1, 50),
    ("Klc3", "Kilic3Sec", "Kilit3", 1, 100),
    ("Klc4", "Kilic4Sec", "Kilit4", 1, 150),
    ("Klc5", "Kilic5Sec", "Kilit5", 1, 250),
    ("Klc6", "Kilic6Sec", "Kilit13", 3, 5),
    ("Klc7", "Kilic7Sec", "Kilit14", 3, 10),
    ("Klc8", "Kilic8Sec", "Kilit15", 3, 20),
    ("Klc9", "Kilic9Sec", "Kilit16", 3, 30),
    ("Kalkan1", "Kalkan1Sec", None, 2, None),
    ("Kalkan2", "Kalkan2Sec", "Kilit6", 2, 30),
    ("Kalkan3", "Kalkan3Sec", "Kilit7", 2, 60),
    ("Kalkan4", "Kalkan4Sec", "Kilit8", 2, 100),
    ("Kalkan5", "Kalkan5Sec", "Kilit9", 2, 200),
    ("Kalkan6", "Kalkan6Sec", "Kilit11", 3, 5),
    ("Kalkan7", "Kalkan7Sec", "Kilit12", 3, 15),
    ("Yay2", "Yay2Sec", "KilitYay", 2, 50),
    ("Bozkurt", "BozkurtSec", "Kilit10", 2, 250),
    ("Sifa", "SifaSec", None, 1, 3),
    ("Ok", "OkSec", None, 1, 2),
]
GROUP_BUTTONS = {1: ("SecimButton", "SatinAlButton"), 2: ("SecimButton2", "SatinAlButton2"),
                 3: ("SecimButton3", "SatinAlButton3")}


def shop():
    tiles = []
    fields = {}
    for flag, select, lock, group, price in SHOP_ITEMS:
        tile = button(flag, "item_" + flag.lower(), flag, [call("Canvas/Shop", "EnvanterSecim", select)])
        tile["children"].append(text("Price", "" if price is None else str(price)))
        if lock:
            tile["children"].append({"name": lock, "components": [
                {"kind": "Image", "fields": {"picture": "lock"}}]})
            fields[lock] = f"Canvas/Shop/Items/{flag}/{lock}"
        tiles.append(tile)
    groups = []
    for group, (select_name, buy_name) in GROUP_BUTTONS.items():
        groups.append(button(select_name, "select_button", "Select",
                             [call("Canvas/Shop", "EnvanterSecim", "Secim")]))
        groups.append(button(buy_name, "buy_button", "Buy",
                             [call("Canvas/Shop", "EnvanterSecim", "SatınAl")]))
        fields[select_name] = f"Canvas/Shop/{select_name}"
        fields[buy_name] = f"Canvas/Shop/{buy_name}"
    return {
        "name": "Shop",
        "components": [{"kind": "EnvanterSecim", "fields": fields}],
        "children": [text("MoneyText", "0"), {"name": "Items", "children": tiles}] + groups,
    }


def hero_viewer():
    models = {
        "name": "HeroViewer",
        "components": [{"kind": "Choosen", "fields": {
            "SecimButton": "Canvas/Heroes/SelectButton",
            "Korvans": "HeroViewer/Korvan",
            "Valdors": "HeroViewer/Valdor",
            "Zemrins": "HeroViewer/Zemrin",
            "loadLevel": "Level1",
            "Yay1": "HeroViewer/Bow1",
            "Yay2": "HeroViewer/Bow2",
            "KorvanText": "Canvas/Heroes/KorvanText",
            "ValdorText": "Canvas/Heroes/ValdorText",
            "ZemrinText": "Canvas/Heroes/ZemrinText",
            "ZemrinKilit": "HeroViewer/Zemrin/Lock",
        }}],
        "children": [
            {"name": "Korvan"},
            {"name": "Valdor"},
            # The lock is part of Zemrin's model, so it hides with it.
            {"name": "Zemrin", "children": [{"name": "Lock", "components": [
                {"kind": "Image", "fields": {"picture": "lock"}}]}]},
            {"name": "Bow1"},
            {"name": "Bow2"},
        ],
    }
    panel = {"name": "Heroes", "children": [
        text("KorvanText", "Korvan"),
        text("ValdorText", "Valdor"),
        text("ZemrinText", "Zemrin"),
        button("RightButton", "right_button", ">", [call("HeroViewer", "Choosen", "ButtonSag")]),
        button("LeftButton", "left_button", "<", [call("HeroViewer", "Choosen", "ButtonSol")]),
        button("SelectButton", "select_button", "Select", [call("HeroViewer", "Choosen", "Secim")]),
        button("GoSceneButton", "play_button", "Play", [call("HeroViewer", "Choosen", "GoScene")]),
    ]}
    return models, panel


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
    viewer_models, viewer_panel = hero_viewer()
    write("Menu", [
        {"name": "Canvas", "layer": 5, "children": [
            text("Title", "Tervanel"),
            text("MoneyText", "0"),
            button("RewardButton", "video_button", "+1",
                   [call("Managers", "VexaReklam", "KipsoRewarded")]),
            gold_box,
            level_select,
            shop(),
            viewer_panel,
        ]},
        viewer_models,
        {"name": "Managers", "components": [
            {"kind": "MoneyManager", "fields": {"moneyText": "Canvas/MoneyText",
                                                "moneyText2": "Canvas/Shop/MoneyText"}},
            {"kind": "CanManager"},
            {"kind": "ArrowManager", "fields": {"id": 21, "amount": 50, "autoEquip": False}},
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
            {"kind": "SwimmingAction"},
            {"kind": "FootstepEffects"},
        ],
        "children": [
            {"name": "Hud", "components": [{"kind": "HudDisplay"}]},
            {"name": "Bow", "components": [{"kind": "BowController"}, {"kind": "Animator"}]},
        ],
    }
    switch = "Canvas/Controls/WeaponSwitch"
    horse = {
        "name": "Horse",
        "position": [3, 0, -2],
        "components": [
            {"kind": "HorseMount", "fields": {
                "onMount": [call(switch, "Silah", "Bin"), call("Managers", "MountedStartEnd", "Mounted")],
                "onDismount": [call(switch, "Silah", "In"),
                               call("Managers", "MountedStartEnd", "UnMounted")],
            }},
            {"kind": "HorseSwimState"},
        ],
        "children": [{"name": "MountedBow", "components": [{"kind": "MountedBow"}, {"kind": "Animator"}]}],
    }
    water = {"name": "Water", "layer": 8, "position": [0, -1, 30]}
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
    weapon_switch = button("WeaponSwitch", "bow_icon", "", [call(switch, "Silah", "SilahDegistir")])
    weapon_switch["components"].append({"kind": "Silah", "fields": {
        "id": 0, "amount": 1, "autoEquip": False,
        "BowUi": "Canvas/Controls/BowUi",
        "SwordUi": "Canvas/Controls/SwordUi",
        "ActionButton": "Canvas/ActionButton",
        "BaslangictaEkle": False,
        "Swrd": "sword_icon",
        "BW": "bow_icon",
    }})
    controls = {"name": "Controls", "children": [
        {"name": "Buttons", "children": [
            button("AttackButton", "attack_button", "", []),
            button("JumpButton", "jump_button", "", []),
        ]},
        weapon_switch,
        {"name": "SwordUi", "children": [button("SwordAttack", "sword_attack", "", [])]},
        {"name": "BowUi", "active": False, "children": [button("BowShoot", "bow_shoot", "", [])]},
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
            {"name": "HorseControls", "active": False, "children": [
                button("Dismount", "dismount_button", "", [call("Horse", "HorseMount", "Dismount")]),
            ]},
            button("ActionButton", "action_button", "", [], active=False),
            button("MenuButton", "menu_button", "Menu", [call("Canvas", "LoadScene", "ChangeToScene", "Menu")],
                   [-500, 300, 0]),
        ],
    }
    managers = {"name": "Managers", "components": [
        {"kind": "Over"},
        {"kind": "MountedStartEnd", "fields": {"ThirdUI": "Canvas/Controls", "HorseUI": "Canvas/HorseControls"}},
        # The loadout is handed to the hero right after the level starts.
        {"kind": "RunOnStart", "fields": {"time": 0.1, "OnStart": [call(switch, "Silah", "Started")]}},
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
    write(f"Level{n}", [hero, horse, water, {"name": "Enemies", "children": enemies}, canvas, managers])


if __name__ == "__main__":
    SCENES.mkdir(parents=True, exist_ok=True)
    menu()
    for n in range(1, LEVELS + 1):
        level(n)
