#!/usr/bin/env python3
"""Writes the menu and the level scenes whose layout is regular (70 level
buttons, 70 level scenes with the same level interface) so that they stay
consistent. Run from the project root; the output is committed. `--check`
compares instead of writing and exits 1 when a file differs."""

import json
import pathlib
import random
import sys

import interface_texts

LEVELS = 70
SCENES = pathlib.Path("content/scenes")
# With --check, the files that differ from what would be written.
CHECKING = "--check" in sys.argv[1:]
DIFFERING = []


def emit(path, content):
    """Writes the file, or with --check notes it when its bytes differ."""
    if CHECKING:
        if not path.exists() or path.read_text() != content:
            DIFFERING.append(str(path))
    else:
        path.write_text(content)


def write(name, objects):
    if name == "Menu":
        add_menu_navigation(objects)
    add_button_sounds(objects)
    localize_labels(objects)
    add_interface_layout(name, objects)
    path = SCENES / f"{name}.json"
    emit(path, json.dumps({"objects": objects}, indent=2) + "\n")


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
        # A placed button is a tile of 80 x 80 interface units, so a tap can find it.
        obj["components"].insert(0, {"kind": "RectTransform",
                                     "fields": {"anchoredPosition": position[:2],
                                                "sizeDelta": [80, 80]}})
    if not active:
        obj["active"] = False
    return obj


def arrow_button(name, picture, chevron, on_click):
    """A button that shows an arrow: a picture rather than a "<" or ">" text,
    so that a screen mirrored right to left turns it round with its place."""
    obj = button(name, picture, "", on_click)
    obj["children"] = [{"name": "Arrow", "components": [
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-24, -24]),
        {"kind": "Image", "fields": {"picture": chevron, "preserveAspect": True}}]}]
    return obj


def text(name, value, active=True):
    obj = {"name": name, "components": [{"kind": "Text", "fields": {"text": value}}]}
    if not active:
        obj["active"] = False
    return obj


def counter(name, icon):
    """A level's count on its chip, with the icon of what it counts at its end."""
    obj = text(name, "0")
    obj["children"] = [{"name": "Icon", "components": [
        {"kind": "Image", "fields": {"picture": icon, "preserveAspect": True}}]}]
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
# The keys the shop writes for an item: owned, chosen (potions and arrows have none).
SHOP_KEYS = {**{f"Klc{k}": (f"Kilic{k}Acik", f"Kilic{k}") for k in range(1, 10)},
             **{f"Kalkan{k}": (f"Kalkan{k}Acik", f"Kalkan{k}") for k in range(1, 8)},
             "Yay2": ("Yay2Acik", "Yay2"), "Bozkurt": ("BozkurtAcik", "Bozkurt")}
GROUP_BUTTONS = {1: ("SecimButton", "SatinAlButton"), 2: ("SecimButton2", "SatinAlButton2"),
                 3: ("SecimButton3", "SatinAlButton3")}


def shop():
    tiles = []
    fields = {}
    for flag, select, lock, group, price in SHOP_ITEMS:
        item_name = interface_texts.english(interface_texts.ITEM_NAME_IDS[flag])
        tile = button(flag, "item_" + flag.lower(), item_name,
                      [call("Canvas/Shop", "EnvanterSecim", select)])
        tile["children"].append(text("Price", "" if price is None else str(price)))
        owned_key, chosen_key = SHOP_KEYS.get(flag, (None, None))
        if owned_key:
            # "Owned" or "Equipped" in place of the price once bought.
            # ShopTileMark writes its words, in the current language.
            mark = text("Mark", "", active=False)
            mark["components"][0]["fields"]["color"] = [0.55, 0.95, 0.55, 1]
            mark["components"].insert(0, span([0, 0], [1, 0.5], 12))
            tile["children"].append(mark)
            family = [key for _, key in SHOP_KEYS.values() if key.rstrip("0123456789") ==
                      chosen_key.rstrip("0123456789")]
            tile["components"].append({"kind": "ShopTileMark", "fields": {
                "ownedKey": owned_key, "chosenKey": chosen_key, "familyKeys": family,
                "familyDefault": flag in ("Klc1", "Kalkan1"),
                "mark": f"Canvas/Shop/Items/{flag}/Mark", "price": f"Canvas/Shop/Items/{flag}/Price"}})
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


def unlock_hint():
    """What opens the locked hero, under his lock."""
    hint = localized_text("Unlock", "hero_unlock")
    hint["components"].insert(0, rect([-1, 0], [2, 0], [0.5, 1], [0, -8], [0, 44]))
    hint["components"][1]["fields"]["color"] = [1, 0.86, 0.4, 1]
    return hint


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
                {"kind": "Image", "fields": {"picture": "lock"}}], "children": [unlock_hint()]}]},
            {"name": "Bow1"},
            {"name": "Bow2"},
        ],
    }
    panel = {"name": "Heroes", "children": [
        text("KorvanText", "Korvan"),
        text("ValdorText", "Valdor"),
        text("ZemrinText", "Zemrin"),
        arrow_button("RightButton", "right_button", "chevron_right", [call("HeroViewer", "Choosen", "ButtonSag")]),
        arrow_button("LeftButton", "left_button", "chevron_left", [call("HeroViewer", "Choosen", "ButtonSol")]),
        button("SelectButton", "select_button", "Select", [call("HeroViewer", "Choosen", "Secim")]),
        button("GoSceneButton", "play_button", "Play", [call("HeroViewer", "Choosen", "GoScene")]),
    ]}
    return models, panel


# The menu's utility buttons: the game's own pages (we hold no real domain,
# so they live under tervanel.example), sharing, rating and quitting.
UTILITY_LINKS = [
    ("urlLinkOrWeb", "URL", "https://tervanel.example/", "Web"),
    ("urlLinkOrWeb1", "URL1", "https://tervanel.example/community", "Community"),
    ("urlLinkOrWeb2", "URL2", "https://tervanel.example/videos", "Videos"),
    ("urlLinkOrWeb3", "URL3", "https://tervanel.example/news", "News"),
    ("urlLinkOrWeb4", "URL4", "https://tervanel.example/privacy", "Privacy"),
    ("urlLinkOrDeneyin", "URL5", "https://tervanel.example/games", "Try our games"),
    ("urlLinkKorvanDeneyin", "URL7", "https://tervanel.example/korvan", "Try Korvan"),
]


def rect(anchor_min, anchor_max, pivot, position, size):
    return {"kind": "RectTransform", "fields": {
        "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
        "anchoredPosition": position, "sizeDelta": size}}


def screenshot_key():
    """The "k" key saves ScreenShoot<i>.png at twice the screen's size."""
    return {"name": "ScreenshotKey", "components": [{"kind": "SS"}]}


def utility_controls():
    """A panel at the menu's top right: one button per link, share, rate and exit."""
    actions = [("LaunchURL", op, label) for op, _, _, label in UTILITY_LINKS] + [
        ("ShareAndRate", "OnAndroidTextSharingClick", "Share"),
        ("ShareAndRate", "RateUs", "Rate"),
        ("Exit", "ExitApp", "Exit"),
    ]
    buttons = []
    for row, (kind, operation, label) in enumerate(actions):
        name = label.replace(" ", "") + "Button"
        tile = button(name, "utility_button", label, [call("Canvas/Utility", kind, operation)])
        tile["components"][0]["fields"]["color"] = [0.16, 0.42, 0.62, 1]
        tile["components"].insert(0, rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -10 - 46 * row], [260, 40]))
        # The side panel's words a size below the main buttons'.
        tile["children"][0]["components"].insert(0, rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-16, -6]))
        buttons.append(tile)
    buttons.append(screenshot_key())
    return {
        "name": "Utility",
        "components": [
            rect([1, 1], [1, 1], [1, 1], [-20, -20], [280, 20 + 46 * len(actions)]),
            {"kind": "Image", "fields": {"picture": "panel", "color": [0.08, 0.08, 0.1, 0.85]}},
            {"kind": "LaunchURL", "fields": {field: address for _, field, address, _ in UTILITY_LINKS}},
            {"kind": "ShareAndRate"},
            {"kind": "Exit"},
        ],
        "children": buttons,
    }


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
    add_model_viewer(viewer_models)
    for hero in ("Korvan", "Valdor", "Zemrin"):
        show(next(c for c in viewer_models["children"] if c["name"] == hero), "hero_" + hero.lower())
    for bow in ("Bow1", "Bow2"):
        show(next(c for c in viewer_models["children"] if c["name"] == bow), bow.lower())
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
            settings_screen(),
            utility_controls(),
            language_screen(),
            message_bar(),
        ]},
        viewer_models,
        menu_stage(),
        menu_music(),
        *menu_camera(),
        {"name": "Managers", "components": [
            {"kind": "MoneyManager", "fields": {"moneyText": "Canvas/MoneyText",
                                                "moneyText2": "Canvas/Shop/MoneyText"}},
            {"kind": "CanManager"},
            {"kind": "ArrowManager", "fields": {"id": 21, "amount": 50, "autoEquip": False}},
            {"kind": "EarnGold", "fields": {"GoldBox": "Canvas/GoldBox"}},
            {"kind": "VexaReklam"},
        ]},
        menu_stage(),
    ])


# Settings and the model viewer of the menu, and the click of every button.
QUALITY_OPTIONS = ["Very Low", "Low", "Medium", "High", "Very High", "Ultra"]
# The level a run starts at: a first start below 6001 MB then changes nothing.
QUALITY_SHOWN = 2
CLICK_CLIP = "button_click"
MENU_MUSIC = "MenuMusic"
# One camera mount per menu screen: (name, position, rotation).
MENU_MOUNTS = [
    ("Main", [0, 1.6, -6], [0, 0, 0]),
    ("Levels", [6, 1.6, -6], [0, -30, 0]),
    ("Shop", [-6, 1.6, -6], [0, 30, 0]),
    ("Heroes", [0, 1.4, -3], [10, 0, 0]),
    ("Settings", [0, 3, -8], [15, 0, 0]),
    ("Languages", [-3, 2.2, -7], [5, 20, 0]),
]


def settings_screen():
    """The settings screen: the graphics-quality dropdown and the volume slider
    over the menu music."""
    dropdown = {"name": "QualityDropdown", "components": [{"kind": "Dropdown", "fields": {
        "options": QUALITY_OPTIONS,
        "value": QUALITY_SHOWN,
        "captionText": "Canvas/Settings/QualityDropdown/Label",
        "onValueChanged": [call("Canvas/Settings", "Quality", "SetQualityLevel")],
    }}, {"kind": "LocalizedDropdown", "fields": {"optionIds": interface_texts.QUALITY_IDS}}],
        # The caption shows the chosen option, in the current language.
        "children": [text("Label", ""), control_title("settings_quality")]}
    volume = dict(call("Canvas/Settings", "Volume", "VolumeControl"), passValue=True)
    slider = {"name": "VolumeSlider", "components": [{"kind": "Slider", "fields": {
        "value": 1.0, "onValueChanged": [volume]}}], "children": [control_title("settings_volume")]}
    title = text("Title", "Settings")
    title["components"].append({"kind": "LocalizedText", "fields": {"textId": "settings_title"}})
    # The joystick's mode, also here: it shows the language screen's switch
    # and a tap turns that one, which keeps the setting.
    joystick = {"name": "JoystickToggle", "components": [
        {"kind": "Image", "fields": {"picture": "toggle_box"}},
        {"kind": "Toggle", "fields": {"isOn": False, "onValueChanged": [
            call("Canvas/LanguageScreen", "Dil", "DinamikJoystikKapali")]}},
        {"kind": "ToggleMirror", "fields": {"source": "Canvas/LanguageScreen/Toggle"}},
    ], "children": [localized_text("Label", "joystick_dynamic")]}
    return {"name": "Settings", "components": [
        {"kind": "Quality", "fields": {"qualityDropdown": "Canvas/Settings/QualityDropdown"}},
        {"kind": "Volume", "fields": {"sd": "Canvas/Settings/VolumeSlider", "As": MENU_MUSIC}},
    ], "children": [title, dropdown, slider, joystick]}


def control_title(text_id):
    """A settings control's name, just above the control."""
    label = localized_text("Title", text_id)
    label["components"].insert(0, rect([0, 1], [1, 1], [0.5, 0], [0, 6], [0, 36]))
    return label


def localize_labels(objects):
    """Every label that shows one of the interface's English texts as it
    stands follows the localization kit instead (tools/interface_texts.py)."""
    pending = list(objects)
    while pending:
        obj = pending.pop()
        components = obj.get("components", [])
        kinds = [component["kind"] for component in components]
        if "Text" in kinds and "LocalizedText" not in kinds and "TalkTextLocal" not in kinds:
            shown = components[kinds.index("Text")].get("fields", {}).get("text", "")
            if shown in interface_texts.BY_ENGLISH:
                components.append({"kind": "LocalizedText", "fields": {
                    "textId": interface_texts.BY_ENGLISH[shown]}})
        pending.extend(obj.get("children", []))


def message_bar():
    """Short messages to the player, at the top of the screen above everything
    but the loading overlay (MessageBar; game/platform/localization.h)."""
    label = localized_text("Label", "msg_level_locked")
    label["components"].insert(0, rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-32, 0]))
    bubble = {"name": "Bubble", "active": False, "components": [
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
        {"kind": "Image", "fields": {"picture": "panel", "color": [0.08, 0.08, 0.1, 0.92]}},
    ], "children": [label]}
    return {"name": "Message", "components": [
        rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -96], [640, 64]),
        {"kind": "MessageBar", "fields": {"bubble": "Canvas/Message/Bubble",
                                          "label": "Canvas/Message/Bubble/Label", "seconds": 2.0}},
    ], "children": [bubble]}


def write_localization():
    """content/localization.json: the texts kept there by hand and the
    interface's texts of tools/interface_texts.py."""
    path = pathlib.Path("content/localization.json")
    table = interface_texts.merged_into(json.loads(path.read_text()))
    emit(path, json.dumps(table, indent=2, ensure_ascii=False) + "\n")


def menu_music():
    return {"name": MENU_MUSIC, "components": [{"kind": "AudioSource", "fields": {
        "clip": "menu_music", "loop": True, "playOnAwake": True}}]}


def menu_stage():
    """The camp the menu camera's mounts look at: a tent, a fire with its
    light, a banner, logs to sit on and trees behind. Renderers only (the
    view draws each by its material), so nothing here takes part in play."""
    def prop(name, material, position, size, rotation=(0, 0, 0)):
        return {"name": name, "position": list(position), "rotation": list(rotation), "components": [
            {"kind": "Renderer", "fields": {"materials": [material], "boundsSize": list(size),
                                            "boundsCenter": [0, size[1] / 2, 0]}}]}
    trees = [prop(f"Tree{i}", "mat_tree", position, (3.2, height, 3.2))
             for i, (position, height) in enumerate([
                 ((-7.5, 0, 9.0), 6.5), ((-3.5, 0, 11.5), 7.5), ((1.0, 0, 12.5), 6.0),
                 ((5.5, 0, 10.5), 7.0), ((9.0, 0, 8.0), 6.0), ((-11.0, 0, 5.0), 7.0),
                 ((12.0, 0, 3.5), 6.5), ((-13.0, 0, -1.0), 6.0), ((13.5, 0, -2.5), 7.0)])]
    return {"name": "Stage", "children": [
        prop("Tent", "mat_tent_canvas", (-2.8, 0, 4.2), (3.0, 2.4, 3.4), (0, 20, 0)),
        prop("BannerPole", "mat_wood", (2.6, 0, 3.4), (0.12, 3.2, 0.12)),
        prop("Banner", "mat_banner_red", (2.95, 1.9, 3.4), (0.7, 1.2, 0.05)),
        prop("Log1", "mat_log", (-1.2, 0, 0.9), (1.4, 0.3, 0.3), (0, 70, 0)),
        prop("Log2", "mat_log", (1.3, 0, 1.1), (1.4, 0.3, 0.3), (0, -60, 0)),
        prop("FireStones", "mat_stone", (0, 0, 1.6), (0.9, 0.15, 0.9)),
        {"name": "fx_fire", "position": [0, 0.12, 1.6], "components": [
            {"kind": "Renderer", "fields": {"boundsCenter": [0, 0.35, 0], "boundsSize": [0.5, 0.7, 0.5]}},
            {"kind": "FireEffect", "fields": {"seed": 7}},
        ]},
        {"name": "Glow", "position": [0, 0.9, 1.6], "components": [
            {"kind": "Light", "fields": {"intensity": 1.2, "range": 7.0, "color": [1.0, 0.62, 0.3, 1.0]}}]},
        *trees,
    ]}


def menu_camera():
    """The menu camera, resting on the main screen's mount, and the mounts."""
    mounts = {"name": "CameraMounts", "children": [
        {"name": name, "position": position, "rotation": rotation}
        for name, position, rotation in MENU_MOUNTS]}
    _, position, rotation = MENU_MOUNTS[0]
    camera = {"name": "MenuCamera", "position": position, "rotation": rotation, "components": [
        {"kind": "MenuCamControl", "fields": {"currentMount": "CameraMounts/Main", "speedFactor": 0.1}}]}
    return [mounts, camera]


# The menu's navigation: (screen, its camera mount, the main screen's button
# to it, the button's text id).
MENU_NAVIGATION = [
    ("LevelSelect", "Levels", "LevelsButton", "menu_levels"),
    ("Shop", "Shop", "ShopButton", "menu_shop"),
    ("Heroes", "Heroes", "HeroesButton", "menu_heroes"),
    ("Settings", "Settings", "SettingsButton", "menu_settings"),
    ("LanguageScreen", "Languages", "LanguagesButton", "menu_languages"),
]


def add_menu_navigation(objects):
    """Buttons that move the menu camera from mount to mount: one per screen
    on the main screen, and a back button on each screen. Each screen names
    its mount (MenuScreen), the main screen being the canvas itself; a window
    shows the screen whose mount the camera is at, sliding the canvas along
    as the camera glides."""
    canvas = find(objects, "Canvas")
    mount_of = lambda name: f"CameraMounts/{name}"  # noqa: E731
    go_to = lambda name: [call("MenuCamera", "MenuCamControl", "SetMount", mount_of(name))]  # noqa: E731

    def nav_button(name, text_id, mount, place):
        tile = button(name, "menu_button", "", go_to(mount))
        tile["components"][0]["fields"]["color"] = BUTTON
        tile["components"].insert(0, place)
        tile["children"][0]["components"].append({"kind": "LocalizedText", "fields": {"textId": text_id}})
        return tile

    # The canvas moves as a whole when the view slides.
    canvas.setdefault("components", []).insert(0, fill())
    canvas["components"].append({"kind": "MenuScreen", "fields": {"mount": mount_of("Main")}})
    buttons = [nav_button(name, text_id, mount,
                          at([0.5, 0], [0, 64 + 85 * (len(MENU_NAVIGATION) - 1 - row)], [320, 72], [0.5, 0]))
               for row, (_, mount, name, text_id) in enumerate(MENU_NAVIGATION)]
    canvas["children"].append({"name": "Navigation", "children": buttons})
    for screen_name, mount, _, _ in MENU_NAVIGATION:
        screen = find(objects, f"Canvas/{screen_name}")
        screen.setdefault("components", []).append(
            {"kind": "MenuScreen", "fields": {"mount": mount_of(mount)}})
        screen["children"].append(
            nav_button("BackButton", "menu_back", "Main", at([1, 1], [-24, -16], [180, 56])))


def add_model_viewer(viewer_models):
    """The hero and bow models turn under a drag: a collider to press on and RotateObject."""
    for model in viewer_models["children"]:
        if model["name"] in ("Korvan", "Valdor", "Zemrin"):
            model.setdefault("components", []).extend([
                capsule(0.5, 1.9), {"kind": "RotateObject", "fields": {"rotSpeed": 2.0}}])
        elif model["name"] in ("Bow1", "Bow2"):
            model.setdefault("components", []).extend([
                capsule(0.3, 1.2), {"kind": "RotateObject", "fields": {"rotSpeed": 2.0}}])


def add_button_sounds(objects):
    """A click sound on every button of a scene, whoever built it."""
    pending = list(objects)
    while pending:
        obj = pending.pop()
        kinds = [component["kind"] for component in obj.get("components", [])]
        if "Button" in kinds and "ButtonSound" not in kinds:
            obj["components"].append({"kind": "ButtonSound", "fields": {"sound": CLICK_CLIP}})
        pending.extend(obj.get("children", []))
# The game's six languages: (Dil operation, indicator, the language's own name).
LANGUAGES = [
    ("Turkce", "TR", "Türkçe"),
    ("ingilizce", "EN", "English"),
    ("Arapca", "AR", "العربية"),
    ("Rusca", "RU", "Русский"),
    ("ispanyolca", "SP", "Español"),
    ("Urduca", "UR", "اردو"),
]


def talk_text(name, tr, eng, rus, esp, arb, urdu):
    """A label with its text in the six languages, chosen at start from the stored flags."""
    return {"name": name, "components": [
        {"kind": "Text", "fields": {"text": tr}},
        {"kind": "TalkTextLocal", "fields": {"Tr": tr, "Eng": eng, "Rus": rus, "Esp": esp,
                                             "Arb": arb, "Urdu": urdu}},
    ]}


def localized_text(name, text_id):
    """A label that follows the localization kit's language."""
    return {"name": name, "components": [
        {"kind": "Text", "fields": {"text": ""}},
        {"kind": "LocalizedText", "fields": {"textId": text_id}},
    ]}


def language_screen():
    """The menu's language and joystick settings: a button per language, the two
    arrows, an indicator per language, the kit's language dropdown and the
    joystick-mode toggle (the object named "Toggle")."""
    screen = "Canvas/LanguageScreen"
    dil = lambda operation: [call(screen, "Dil", operation)]
    buttons = [button(f"{operation}Button", "language_button", name, dil(operation))
               for operation, _, name in LANGUAGES]
    fields = {"MyToggle": f"{screen}/Toggle"}
    for _, indicator, _ in LANGUAGES:
        fields[indicator] = f"{screen}/Indicators/{indicator}"
    toggle = {"name": "Toggle", "components": [
        {"kind": "Image", "fields": {"picture": "toggle_box"}},
        {"kind": "Toggle", "fields": {"isOn": False, "onValueChanged": dil("DinamikJoystikAcik")}},
    ], "children": [localized_text("Label", "joystick_dynamic")]}
    dropdown = {"name": "LanguageDropdown", "components": [
        {"kind": "Image", "fields": {"picture": "dropdown"}},
        {"kind": "Dropdown", "fields": {"captionText": f"{screen}/LanguageDropdown/Caption"}},
        {"kind": "LocalizationDropdown", "fields": {"m_Languages": "language_name"}},
    ], "children": [{"name": "Caption", "components": [{"kind": "Text", "fields": {"text": ""}}]}]}
    return {
        "name": "LanguageScreen",
        "components": [{"kind": "Dil", "fields": fields}],
        "children": [
            localized_text("Title", "language_title"),
            talk_text("Welcome", "Hoş geldin, savaşçı", "Welcome, warrior", "Добро пожаловать, воин",
                      "Bienvenido, guerrero", "مرحبًا أيها المحارب", "خوش آمدید، جنگجو"),
            {"name": "Buttons", "children": buttons},
            arrow_button("Left", "arrow_left", "chevron_left", dil("Sol")),
            arrow_button("Right", "arrow_right", "chevron_right", dil("Sag")),
            {"name": "Indicators", "children": [
                {"name": indicator, "active": False,
                 "components": [{"kind": "Image", "fields": {"picture": "selected_mark"}}]}
                for _, indicator, _ in LANGUAGES]},
            dropdown,
            toggle,
        ],
    }


# The fixed joystick's place and the dynamic one's area keep to the left third
# of the screen on any shape. The layer holding them is the left half of the
# screen, 40 units in and 0.6 of its height, on wide screens; on screens up to
# 3:2 RectTrans makes it fill the screen and moves the stick from (220, 200) to
# (100, 0) of its anchor. The area is anchored at the height of the layer where
# the two cases put the stick at the same height, STICK_CENTRE units up.
STICK_RADIUS = 100
STICK_CENTRE = 150
LAYER_HEIGHT = 0.6 * 720 - 80


def movement_area():
    # On wide screens the stick stands 200 units higher in a layer 40 units up.
    share = (200 + 40) / (720 - LAYER_HEIGHT)
    return {"anchorMin": [0, share], "anchorMax": [0, share], "pivot": [0, 0],
            "anchoredPosition": [50, STICK_CENTRE - 720 * share], "sizeDelta": [270, 300]}


def add_level_language(n, canvas):
    """A level's texts in the six languages, and its touch-control layer: the
    joystick "Analog" in its movement area, fitted to narrow screens by RectTrans."""
    children = {child["name"]: child for child in canvas["children"]}
    children["HUD"]["children"] += [
        talk_text("LevelTitle", f"Bölüm {n}", f"Level {n}", f"Уровень {n}", f"Nivel {n}",
                  f"المرحلة {n}", f"مرحلہ {n}"),
        localized_text("Objective", "level_objective"),
    ]
    panel = children["PauseMenu"]["children"][0]
    panel["children"] += [
        talk_text("PausedTitle", "Duraklatıldı", "Paused", "Пауза", "En pausa", "متوقف مؤقتًا",
                  "موقوف"),
        localized_text("MenuHint", "pause_hint"),
    ]
    children["Controls"]["children"].append(
        talk_text("PotionHint", "İyileşmek için iksir iç", "Drink a potion to heal",
                  "Выпей зелье, чтобы исцелиться", "Bebe una poción para curarte",
                  "اشرب جرعة لتشفى", "صحت کے لیے دوا پیئیں"))
    canvas["children"].append({
        "name": "TouchControls",
        "components": [
            {"kind": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0.5, 0.6],
                                                 "offsetMin": [40, 40], "offsetMax": [-40, -40]}},
            {"kind": "RectTrans"},
        ],
        "children": [{"name": "MovementArea", "components": [
            {"kind": "RectTransform", "fields": movement_area()},
        ], "children": [{"name": "Analog", "components": [
            {"kind": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                                 "sizeDelta": [2 * STICK_RADIUS, 2 * STICK_RADIUS],
                                                 "anchoredPosition": [220, 200]}},
            {"kind": "Image", "fields": {"picture": "joystick_base"}},
            {"kind": "Joystick", "fields": {"movementArea": "Canvas/TouchControls/MovementArea"}},
        ], "children": [{"name": "Knob", "components": [
            {"kind": "Image", "fields": {"picture": "joystick_knob"}}]}]}]}],
    })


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
                # A fallen enemy counts towards the level and leaves the field.
                "onDeath": [call("Canvas/HUD", "CanBari", "AddExp"), call(f"Enemies/Enemy{i}", "Activator", "Hide")],
            }},
            {"kind": "Activator"},
            capsule(),
        ],
    }


# --- models ----------------------------------------------------------------------
#
# Each object the world shows names its model of content/models/ (built by
# tools/make_models.py) by the file's stem in its "model". The models are
# built to the objects' sizes (a rock per extent, the river's water), so the
# objects' transforms, and with them their colliders and agents, stay as
# the game needs them.


def show(obj, name):
    obj["model"] = name


def rock_model(size):
    """The rock model of an obstacle's extent: "rock_3x2" for 3 m by 2 m."""
    return f"rock_{round(size[0])}x{round(size[2])}"


def add_level_models(objects):
    """The model of everything a level shows, on the objects level() made."""
    show(find(objects, "Hero"), "hero_korvan")
    show(find(objects, "Horse"), "horse")
    show(find(objects, "Water"), "water")
    show(find(objects, "Raft"), "raft")
    # The gate's leaves are the door that DoorOpen swings; its frame stands on the trigger's spot.
    show(find(objects, "Gate"), "door")
    show(find(objects, "DoorTrigger"), "gate")
    by_group = {"Soldiers": "soldier", "Animals": "deer", "Villagers": "villager", "Enemies": "enemy",
                "Wagons": "wagon"}
    for group, name in by_group.items():
        for obj in find(objects, group)["children"]:
            show(obj, name)
    for obj in find(objects, "Guides")["children"]:
        if not obj["name"].endswith("Route"):
            show(obj, "guide")
    for obj in find(objects, "Obstacles")["children"]:
        size = component(obj, "NavigationObstacle")["fields"]["size"]
        if obj["name"].startswith("House"):
            show(obj, "house")
        else:
            show(obj, rock_model(size))
    for obj in find(objects, "Ambience")["children"]:
        show(obj, "torch" if obj["name"].startswith("Torch") else "campfire")
    wolf = next((o for o in objects if o["name"] == "Bozkurt"), None)
    if wolf is not None:
        show(wolf, "wolf")


def tree_line(n):
    """A belt of trees just outside the field's edge, so that the world ends in a
    wood; seeded apart from the field's placer, so the actors keep their places."""
    rng = random.Random(1000 + n)
    half = world_size(n) / 2
    trees = []
    for side in range(4):
        for k in range(int(world_size(n) // 9)):
            along = round(-half + 9 * k + rng.uniform(0, 6), 2)
            out = round(half + rng.uniform(2, 9), 2)
            x, z = [(along, out), (out, -along), (-along, -out), (-out, along)][side]
            trees.append({"name": f"Tree{len(trees) + 1}", "position": [x, 0, z],
                          "rotation": [0, round(rng.uniform(0, 360), 1), 0],
                          "model": "tree_pine" if rng.random() < 0.6 else "tree_oak"})
    return {"name": "Trees", "children": trees}


# The menu's stage beside the hero viewer: the horse at the camp, its fire, a
# banner, and a few trees and a rock behind.
MENU_STAGE = [
    ("StageHorse", "horse", [1.7, 0, 0.8], [0, -60, 0]),
    ("StageCampfire", "campfire", [-1.5, 0, 1.4], [0, 0, 0]),
    ("StageBanner", "banner", [-2.4, 0, 2.6], [0, 20, 0]),
    ("StageWagon", "wagon", [4.2, 0, 4.5], [0, -30, 0]),
    ("StagePine1", "tree_pine", [5.5, 0, 8], [0, 0, 0]),
    ("StagePine2", "tree_pine", [-5, 0, 9], [0, 40, 0]),
    ("StageOak", "tree_oak", [-1, 0, 11], [0, 0, 0]),
    ("StageRock", "rock_2x2", [2.8, 0, 3.2], [0, 15, 0]),
]


def menu_stage():
    stage = []
    for name, model_name, position, rotation in MENU_STAGE:
        stage.append({"name": name, "position": position, "rotation": rotation, "model": model_name})
    return {"name": "MenuStage", "children": stage}


# --- the world of a level ------------------------------------------------------
#
# Every level is a square field of walkable ground with obstacles (rocks and
# houses), its actors placed by a generator seeded with the level number, so a
# level looks the same every time it is written and the levels differ.


def world_size(n):
    """The edge of a level's ground in metres: 100 m for level 1, 205 m for level 70."""
    return 100 + round(1.5 * n)


def actor_counts(n):
    """How many of each actor a level holds; more, and more spread, as levels go on."""
    return {
        "soldiers": 1 + n // 10,
        "deer": 2 + n // 5,
        "villagers": 2 + n // 6,
        "guides": 1 if n % 2 == 1 else 2,
        "torches": 2 + n // 10,
        "fire_lights": 1 + n // 20,
        "wagons": 1,
        "obstacles": 12 + n // 2,
    }


class Placer:
    """Deterministic spots on the field that keep clear of the obstacles and of
    the hero's start."""

    def __init__(self, n):
        self.random = random.Random(n)
        self.half = world_size(n) / 2 - 6
        self.taken = [(0.0, 0.0, 8.0)]  # the hero's start

    def spot(self, clearance=2.0):
        for _ in range(500):
            x = round(self.random.uniform(-self.half, self.half), 2)
            z = round(self.random.uniform(-self.half, self.half), 2)
            if all((x - a) ** 2 + (z - b) ** 2 > (clearance + r) ** 2 for a, b, r in self.taken):
                self.taken.append((x, z, clearance))
                return [x, 0, z]
        raise SystemExit("generate_scenes: no free spot left on the field")


def clip(name, length, loop):
    return {"name": name, "components": [{"kind": "AnimationClip", "fields": {"length": length, "loop": loop}}]}


# The clips of the level's characters, shared by everyone who plays them.
CLIPS = [
    clip("SoldierRun", 0.8, True), clip("SoldierIdle", 2.0, True), clip("SoldierDead", 1.5, False),
    clip("SoldierAttack", 1.0, False),
    clip("DeerRun", 0.6, True), clip("DeerIdle", 3.0, True), clip("DeerDead", 1.2, False),
    clip("HeroSlash", 0.6, False), clip("HeroHeavySlash", 0.9, False),
    clip("DoorOpen", 1.0, False),
]


def clips_of(*names):
    return {"kind": "Animation", "fields": {"clips": [f"Clips/{name}" for name in names]}}


def agent(speed, stopping=0.5, radius=0.4):
    return {"kind": "NavigationAgent", "fields": {"speed": speed, "stoppingDistance": stopping, "radius": radius}}


def capsule(radius=0.4, height=1.8, trigger=False):
    return {"kind": "Collider", "fields": {"shape": "Capsule", "radius": radius, "height": height,
                                           "center": [0, height / 2, 0], "isTrigger": trigger}}


def box(size, center=None, trigger=False, enabled=True):
    collider = {"kind": "Collider", "fields": {"shape": "Box", "size": size,
                                               "center": center or [0, size[1] / 2, 0], "isTrigger": trigger}}
    if not enabled:
        collider["enabled"] = False
    return collider


def obstacle(i, position, size, kind):
    return {"name": f"{kind}{i}", "position": position, "components": [
        {"kind": "NavigationObstacle", "fields": {"size": size, "center": [0, size[1] / 2, 0]}},
        box(size),
    ]}


def soldier(i, position):
    return {"name": f"Soldier{i}", "position": position, "components": [
        {"kind": "Bot", "fields": {
            "range": 2.0, "range2": 4.0, "rangeOfTheView": 18, "maxHealth": 100.0,
            "run": "SoldierRun", "idle": "SoldierIdle", "dead": "SoldierDead", "attackClip": "SoldierAttack",
            "AtakSesi": "sword_swing", "blood": "Blood",
        }},
        clips_of("SoldierRun", "SoldierIdle", "SoldierDead", "SoldierAttack"),
        agent(4.5, stopping=1.0),
        # The strike box in front of the soldier, open only while a swing strikes.
        box([1.0, 1.2, 1.2], center=[0, 1.0, 0.9], trigger=True, enabled=False),
        {"kind": "DamageOnContact", "fields": {"damage": 15.0, "targetTag": "Enemy", "colliderShape": "Box"}},
        {"kind": "AudioSource", "fields": {"playOnAwake": False}},
    ]}


def deer(i, position):
    path = f"Animals/Deer{i}"
    sensor = lambda name, right: {  # noqa: E731
        "name": name, "position": [1.5 if right else -1.5, 0, 1.0],
        "components": [{"kind": "ColDetect", "fields": {"sag": right, "sol": not right}},
                       box([2.5, 2.0, 3.0], trigger=True)],
    }
    return {"name": f"Deer{i}", "position": position, "components": [
        {"kind": "Geyik", "fields": {"run": "DeerRun", "idle": "DeerIdle", "dead": "DeerDead"}},
        clips_of("DeerRun", "DeerIdle", "DeerDead"),
        agent(6.0, stopping=0.5, radius=0.5),
        capsule(0.5, 1.4),
        {"kind": "HealthComponent", "fields": {
            "startingHealth": 20, "maxHealth": 20,
            "onHit": [call(path, "Geyik", "HitedRun")],
            # A hunted deer counts towards the level like a fallen enemy.
            "onDeath": [call(path, "Geyik", "Dead"), call("Canvas/HUD", "CanBari", "AddExp")],
        }},
    ], "children": [sensor("Sag", True), sensor("Sol", False)]}


def villager(i, position, placer):
    target = placer.spot()
    return {"name": f"Villager{i}", "position": position, "components": [
        {"kind": "Halk", "fields": {"Hedef": target}},
        agent(1.5, stopping=0.5),
        capsule(),
    ]}


def guide(i, position, placer):
    route = [placer.spot() for _ in range(3)]
    waypoints = [{"name": f"Waypoint{j}", "position": point} for j, point in enumerate(route)]
    path = f"Guides/Guide{i}"
    return {"name": f"Guide{i}", "position": position, "components": [
        {"kind": "NpcController", "fields": {
            "waypoints": [f"Guides/Guide{i}Route/Waypoint{j}" for j in range(len(route))], "patrolSpeed": 2.0}},
        agent(2.0, stopping=0.5),
        capsule(),
        {"kind": "FollowSomeOne", "fields": {"Player": "Hero", "Speed": 2.0, "stopDistance": 12}},
        # The guide says to keep up once the hero falls far behind.
        {"kind": "FollowSteahlt", "fields": {
            "FollowingObj": "Hero", "FollowerObj": path, "MinDist": 3, "MaxDist": 20,
            "ArrivedMaxDistance": [call(f"{path}/KeepUp", "Activator", "Show"),
                                   call(f"Canvas/GuideCalls/Guide{i}", "Activator", "Show")],
            "ArrivedMinDistance": [call(f"{path}/KeepUp", "Activator", "Hide"),
                                   call(f"Canvas/GuideCalls/Guide{i}", "Activator", "Hide")],
        }},
    ], "children": [
        # Shown while the guide waits for the hero; what it says is on the
        # interface (guide_calls).
        {"name": "KeepUp", "active": False, "components": [
            {"kind": "Activator"}, {"kind": "Text", "fields": {"text": ""}}]},
    ]}, {"name": f"Guide{i}Route", "children": waypoints}


def guide_calls(world):
    """What each guide says to a hero left behind, on the interface."""
    guides = [g["name"] for g in child(world, "Guides")["children"] if not g["name"].endswith("Route")]
    return {"name": "GuideCalls", "children": [
        {"name": name, "active": False, "components": [
            {"kind": "Activator"}, {"kind": "Text", "fields": {"text": "Keep up!"}}]}
        for name in guides]}


def torch(i, position):
    # The glowing wood comes before the flame in the hierarchy, so the light's
    # search finds its material; the light is a child of its own, so that
    # drawing it towards the flame never moves the flame.
    return {"name": f"Torch{i}", "position": position, "components": [{"kind": "twinkle"}], "children": [
        {"name": "Wood", "components": [
            {"kind": "Renderer", "fields": {"materials": ["mat_torch_01_wood"], "boundsSize": [0.2, 1.6, 0.2],
                                            "boundsCenter": [0, 0.8, 0]}}]},
        {"name": "fx_fire", "position": [0, 1.7, 0], "components": [
            {"kind": "Renderer", "fields": {"boundsCenter": [0, 0.25, 0], "boundsSize": [0.3, 0.5, 0.3]}},
            {"kind": "FireEffect", "fields": {"seed": i}},
        ]},
        {"name": "Glow", "position": [0, 1.9, 0], "components": [{"kind": "Light", "fields": {"intensity": 0.6}}]},
    ]}


def fire_light(i, position):
    return {"name": f"Campfire{i}", "position": position, "components": [
        {"kind": "FireLightScript", "fields": {"minIntensity": 0.25, "maxIntensity": 0.5,
                                               "fireLight": f"Ambience/Campfire{i}/Glow"}},
    ], "children": [{"name": "Glow", "position": [0, 0.5, 0], "components": [
        {"kind": "Light", "fields": {"intensity": 0.25}}]}]}


def wagon(i, position):
    return {"name": f"Wagon{i}", "position": position, "components": [
        {"kind": "PullWagons", "fields": {"Pullforce": 5.0, "RotationA": 10.0}},
        {"kind": "RigidBody", "fields": {"mass": 200.0, "freezeRotation": True}},
        box([2.0, 1.5, 3.5]),
    ]}


def level_world(n, counts=None):
    """The ground, obstacles and actors of level n, as top-level objects."""
    counts = counts or actor_counts(n)
    placer = Placer(n)
    size = world_size(n)
    # Walkable for the agents, and solid for what physics moves (the wagons).
    ground = {"name": "Ground", "components": [
        {"kind": "NavigationGround", "fields": {"size": [size, 0.2, size], "center": [0, -0.1, 0]}},
        box([size, 0.2, size], center=[0, -0.1, 0]),
    ]}
    obstacles = []
    for i in range(counts["obstacles"]):
        house = i % 4 == 0
        extent = [6.0, 4.0, 5.0] if house else [2.0 + (i % 3), 1.5, 2.0 + (i % 2)]
        position = placer.spot(clearance=max(extent) / 2 + 1.5)
        obstacles.append(obstacle(i + 1, position, extent, "House" if house else "Rock"))
    soldiers = [soldier(i + 1, placer.spot()) for i in range(counts["soldiers"])]
    animals = [deer(i + 1, placer.spot()) for i in range(counts["deer"])]
    villagers = [villager(i + 1, placer.spot(), placer) for i in range(counts["villagers"])]
    guides = []
    for i in range(counts["guides"]):
        guide_object, route = guide(i + 1, placer.spot(), placer)
        guides += [guide_object, route]
    ambience = [torch(i + 1, placer.spot()) for i in range(counts["torches"])]
    ambience += [fire_light(i + 1, placer.spot()) for i in range(counts["fire_lights"])]
    wagons = [wagon(i + 1, placer.spot(clearance=4.0)) for i in range(counts["wagons"])]
    door_at = placer.spot(clearance=3.0)
    gate = {"name": "Gate", "position": door_at, "components": [clips_of("DoorOpen")]}
    door = {"name": "DoorTrigger", "position": door_at, "components": [
        {"kind": "Door", "fields": {"Doro": "DoorOpen", "Dor": "Gate"}},
        box([3.0, 3.0, 1.0], trigger=True),
    ]}
    camp_at = placer.spot(clearance=4.0)
    triggers = [
        # Reaching the camp, and bringing the horse to the river, each show a sign once.
        {"name": "CampTrigger", "position": camp_at, "components": [
            {"kind": "ColEnt", "fields": {"OnEnter": [call("Triggers/CampSign", "Activator", "Show")]}},
            box([6.0, 3.0, 6.0], trigger=True),
        ]},
        {"name": "RiverTrigger", "position": [0, 0, 30], "components": [
            {"kind": "ColEntOtherTag", "fields": {
                "Tag": "Horse", "OnEnter": [call("Triggers/RiverSign", "Activator", "Show")]}},
            box([10.0, 3.0, 4.0], trigger=True),
        ]},
        {"name": "CampSign", "active": False, "position": camp_at, "components": [{"kind": "Activator"}]},
        {"name": "RiverSign", "active": False, "position": [0, 0, 30], "components": [{"kind": "Activator"}]},
    ]
    # A raft that stays on the water's surface whatever pushes it.
    raft = {"name": "Raft", "position": [4, 0, 30], "components": [
        {"kind": "LockAxis", "fields": {"LockX": False, "LockY": True, "LockZ": False}}]}
    return [
        {"name": "Clips", "children": CLIPS},
        ground,
        {"name": "Obstacles", "children": obstacles},
        {"name": "Soldiers", "children": soldiers},
        {"name": "Animals", "children": animals},
        {"name": "Villagers", "children": villagers},
        {"name": "Guides", "children": guides},
        {"name": "Ambience", "children": ambience},
        {"name": "Wagons", "children": wagons},
        gate, door,
        {"name": "Triggers", "children": triggers},
        raft,
    ], placer


def level(n, counts=None, enemy_count=None):
    """The objects of level n; `counts` and `enemy_count` replace its own numbers."""
    next_level = f"Level{n + 1}" if n < LEVELS else "Menu"
    world, placer = level_world(n, counts)
    enemies = [enemy(i, placer.spot()) for i in range(1, (enemy_count or experience_base(n)) + 1)]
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
            {"kind": "DusmanaBak", "fields": {"range": 5}},
            {"kind": "MeleeInput", "fields": {
                "weakAttackClip": "HeroSlash", "strongAttackClip": "HeroHeavySlash",
                "strikeCollider": "Hero/Sword", "strikeSeconds": 0.3}},
            clips_of("HeroSlash", "HeroHeavySlash"),
            capsule(),
        ],
        "children": [
            {"name": "Hud", "components": [{"kind": "HudDisplay"}]},
            # The sword's reach, open while a strike lands.
            {"name": "Sword", "components": [
                box([1.2, 1.2, 1.4], center=[0, 1.0, 1.0], trigger=True, enabled=False),
                {"kind": "DamageOnContact", "fields": {"damage": 10.0, "targetTag": "Enemy"}},
            ]},
            {"name": "Bow", "components": [{"kind": "BowController"}, {"kind": "Animator"}]},
        ],
    }
    switch = "Canvas/Controls/WeaponSwitch"
    horse = {
        "name": "Horse",
        "tag": "Horse",
        "position": [3, 0, -2],
        "components": [
            {"kind": "HorseMount", "fields": {
                "onMount": [call(switch, "Silah", "Bin"), call("Managers", "MountedStartEnd", "Mounted")],
                "onDismount": [call(switch, "Silah", "In"),
                               call("Managers", "MountedStartEnd", "UnMounted")],
            }},
            {"kind": "HorseSwimState"},
            capsule(0.6, 1.8),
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
                "EnemyHealth": "Canvas/HUD/EnemyPanel",
                "experienceBase": experience_base(n),
                "UseLevelSystem": True,
            }},
            # On the shown HUD: a component on the hidden panel would never start.
            {"kind": "EnemyCan", "fields": {"canbar": "Canvas/HUD/EnemyPanel/EnemyHealth",
                                            "Enemmi": "Canvas/HUD/EnemyPanel"}},
        ],
        "children": [
            bar("HealthBar", "health_bar"),
            bar("ExpBar", "experience_bar"),
            # The focused enemy's health, shown while the hero fights it.
            {"name": "EnemyPanel", "active": False, "children": [bar("EnemyHealth", "enemy_health_bar")]},
            # The level's name in the player's language is LevelTitle's.
            text("LevelName", "", active=False),
            counter("MoneyText", "counter_gold"),
            counter("PotionText", "counter_potion"),
            counter("ArrowText", "counter_arrows"),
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
            # Also while paused: the game's time runs again before the menu is asked for.
            button("MenuButton", "menu_button", "Menu", change_scene("Menu"), [-500, 300, 0]),
            screenshot_key(),
            message_bar(),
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
    add_missions(n, world, enemies, canvas, managers)
    add_level_language(n, canvas)
    canvas["children"].append(guide_calls(world))
    objects = world + [hero, horse, water, {"name": "Enemies", "children": enemies}, canvas, managers]
    combat_play(objects, n)
    add_level_models(objects)
    objects.insert(objects.index(find(objects, "Raft")) + 1, tree_line(n))
    return objects


# --- the fight -------------------------------------------------------------------
#
# How a level plays: the hero's movement, melee numbers and bows, the horse's
# mount action, the water to swim in, the enemies' pursuit, and the touch
# controls that reach them. The enemies' numbers grow with the level.


def enemy_tuning(n):
    """The enemies of level n: each number goes in a straight line from level 1
    (easy) to level 70 (hard), by t = (n - 1) / 69."""
    t = (n - 1) / (LEVELS - 1)
    return {
        "health": round(30 + 90 * t),              # 30 to 120
        "damage": round(4 + 11 * t, 2),            # 4 to 15 per strike
        "sight": round(4.5 + 13.5 * t, 2),         # 4.5 to 18 m
        "speed": round(2.2 + 2.3 * t, 2),          # 2.2 to 4.5 m/s
        "strike_seconds": round(1.8 - 0.8 * t, 2),  # 1.8 to 1.0 s between strikes
    }


ENEMY_CLIPS = [clip("EnemyRun", 0.7, True), clip("EnemyIdle", 2.0, True),
               clip("EnemyAttack", 0.8, False), clip("EnemyDead", 1.4, False)]


def find(objects, path):
    """The object at a "Parent/Child" path among `objects`."""
    first, _, rest = path.partition("/")
    found = next(o for o in objects if o["name"] == first)
    return find(found.get("children", []), rest) if rest else found


def component(obj, kind):
    return next(c for c in obj["components"] if c["kind"] == kind)


def combat_play(objects, n):
    """Makes level n playable: fills in the fight on the objects of level()."""
    tuning = enemy_tuning(n)
    find(objects, "Clips")["children"] += ENEMY_CLIPS
    hero = find(objects, "Hero")
    hero["components"].append({"kind": "HeroLocomotion", "fields": {
        "walkSpeed": 2.0, "runSpeed": 5.0, "swimSpeed": 1.2, "rideSpeed": 9.0, "rideSwimSpeed": 3.0,
        "deadZone": 0.1, "runAbove": 0.6, "horse": "Horse"}})
    # The swings strike by reach and arc; the sword's contact box is not needed.
    melee = component(hero, "MeleeInput")["fields"]
    melee.pop("strikeCollider", None)
    melee.update({"weakDamage": 10.0, "strongDamage": 25.0, "weakWindupSeconds": 0.25,
                  "strongWindupSeconds": 0.5, "reach": 2.0, "arcDegrees": 120.0})
    hero["children"] = [c for c in hero["children"] if c["name"] != "Sword"]
    # Each arrow is counted: on foot it is spent, on horseback spent while aiming.
    component(find(objects, "Hero/Bow"), "BowController")["fields"] = {
        "arrowTemplate": "Arrow", "fireButton": "Fire", "shotSeconds": 0.6, "aimRange": 25.0,
        "onShot": [call("Managers", "ArrowManager", "ReduceArrow", 1)]}
    find(objects, "Horse/MountedBow")["components"][0]["fields"] = {
        "arrowTemplate": "Arrow", "fireButton": "Fire", "shotSeconds": 0.6, "aimRange": 25.0,
        "launchHeight": 2.4, "onShot": [call("Managers", "ArrowManager", "HorseAddArrow", -1)]}
    component(find(objects, "Horse"), "HorseMount")["fields"]["mountDistance"] = 2.5
    # The river: 10 m across, 4 m wide, up to 1.5 m above the ground.
    find(objects, "Water")["components"] = [
        {"kind": "WaterVolume", "fields": {"size": [10.0, 3.0, 4.0], "center": [0, 1.0, 0]}}]
    for enemy_object in find(objects, "Enemies")["children"]:
        health = component(enemy_object, "HealthComponent")["fields"]
        health["startingHealth"] = health["maxHealth"] = tuning["health"]
        # The enemy stops before the level hides the fallen.
        health["onDeath"].insert(1, call(f"Enemies/{enemy_object['name']}", "EnemyController", "Die"))
        enemy_object["components"] += [
            {"kind": "EnemyController", "fields": {
                "sightRadius": tuning["sight"], "loseRadius": tuning["sight"] * 2, "reach": 1.6,
                "damage": tuning["damage"], "windupSeconds": 0.4, "strikeSeconds": tuning["strike_seconds"],
                "runClip": "EnemyRun", "idleClip": "EnemyIdle", "attackClip": "EnemyAttack",
                "deathClip": "EnemyDead"}},
            clips_of("EnemyRun", "EnemyIdle", "EnemyAttack", "EnemyDead"),
            agent(tuning["speed"], stopping=1.2),
        ]
    # The touch controls: attacks, the bow's shot, the mount action and, on
    # horseback, aiming (the trigger and aim mode together) and shooting.
    find(objects, "Canvas/Controls/Buttons/AttackButton")["components"][1]["fields"]["onClick"] = [
        call("Hero", "MeleeInput", "StrongAttack")]
    find(objects, "Canvas/Controls/SwordUi/SwordAttack")["components"][1]["fields"]["onClick"] = [
        call("Hero", "MeleeInput", "WeakAttack")]
    find(objects, "Canvas/Controls/BowUi/BowShoot")["components"][1]["fields"]["onClick"] = [
        call("Hero/Bow", "BowController", "Shoot")]
    find(objects, "Canvas/Controls")["children"].append(
        button("MountButton", "mount_button", "", [call("Horse", "HorseMount", "MountAction")]))
    find(objects, "Canvas/HorseControls")["children"] += [
        button("HorseAim", "aim_button", "", [call("Managers", "ArrowManager", "AimBut"),
                                              call("Managers", "ArrowManager", "AimChanger")]),
        button("HorseShoot", "bow_shoot", "", [call("Horse/MountedBow", "MountedBow", "Shoot")]),
    ]


# --- the mission log of a level ------------------------------------------------
#
# Each level's Mission walks through ten missions written for what that level
# holds (mission_texts.py); its authored events advance it: the gate's and the
# camp's triggers, the horse at the river, a guide met, the wagon brought to
# the camp, a rest at the campfire, and tallies of the fallen. A tally is an
# object whose health is a count: every death of an enemy (or a deer) takes one
# point from it, in whatever order they fall, and its own death raises the
# advance.

# The wolf companion joins the levels whose herds are large enough to hunt
# with it: four deer or more, from level 10 on.
WOLF_FROM_LEVEL = 10
MISSION_LOG = "Managers"


def advance_mission():
    return call(MISSION_LOG, "Mission", "GelecekGorev")


def child(objects, name):
    return next(o for o in objects if o["name"] == name)


def tally(name, count):
    return {"name": name, "components": [{"kind": "HealthComponent", "fields": {
        "startingHealth": count, "maxHealth": count, "onDeath": [advance_mission()]}}]}


def count_off(health_component, tally_path):
    health_component["fields"].setdefault("onDeath", []).append(
        call(f"MissionTally/{tally_path}", "HealthComponent", "Damage", 1.0))


def health_of(obj):
    return next(c for c in obj["components"] if c["kind"] == "HealthComponent")


def mission_place(name, position, size, component):
    return {"name": name, "position": position, "components": [component, box(size, trigger=True)]}


def add_missions(n, world, enemies, canvas, managers):
    """The mission log, its panels and its advancing events, and the wolf where it may come."""
    import mission_texts

    soldiers = child(world, "Soldiers")["children"]
    deer = child(world, "Animals")["children"]
    guides = [g for g in child(world, "Guides")["children"] if not g["name"].endswith("Route")]
    gate_at = child(world, "Gate")["position"]
    camp_at = child(child(world, "Triggers")["children"], "CampTrigger")["position"]
    wagon_at = child(world, "Wagons")["children"][0]["position"]
    campfire = next(a for a in child(world, "Ambience")["children"] if a["name"].startswith("Campfire"))
    # Some of the deer, then the enemies in three bands; the kills add up to
    # the experience that ends the level.
    hunt = min(len(deer), 1 + n // 10)
    fighters = len(enemies) - hunt
    assert fighters >= 3, f"level {n}: too few enemies for three bands"
    first, second = fighters // 3, fighters // 3
    facts = mission_texts.MissionFacts(
        gate=mission_texts.direction(gate_at), camp=mission_texts.direction(camp_at),
        wagon=mission_texts.direction(wagon_at), campfire=mission_texts.direction(campfire["position"]),
        soldiers=len(soldiers), first_band=first, second_band=second,
        last_band=fighters - first - second, deer=len(deer), hunt=hunt, guides=len(guides))

    for e in enemies:
        count_off(health_of(e), "FirstBand")
        count_off(health_of(e), "SecondBand")
    for d in deer:
        count_off(health_of(d), "Hunt")
    for g in guides:
        # The first guide met counts: the tally has one point.
        g["children"].append(mission_place("MissionMeet", [0, 0, 0], [4.0, 3.0, 4.0], {
            "kind": "ColEnt", "fields": {"OnEnter": [
                call("MissionTally/Guide", "HealthComponent", "Damage", 1.0)]}}))
    for trigger in child(world, "Triggers")["children"]:
        if trigger["name"] in ("CampTrigger", "RiverTrigger"):
            trigger["components"][0]["fields"]["OnEnter"].append(advance_mission())
    world.append({"name": "MissionTally", "children": [
        tally("FirstBand", first), tally("SecondBand", first + second), tally("Hunt", hunt), tally("Guide", 1),
    ]})
    # The gate's own trigger opens the gate; this one, on the same spot, tells the log.
    world.append({"name": "MissionPlaces", "children": [
        mission_place("Gate", gate_at, [3.0, 3.0, 1.0], {"kind": "ColEnt", "fields": {
            "OnEnter": [advance_mission()]}}),
        mission_place("WagonAtCamp", camp_at, [6.0, 3.0, 6.0], {"kind": "ColEntOtherTag", "fields": {
            "Tag": "Wagon1", "OnEnter": [advance_mission()]}}),
        mission_place("Campfire", campfire["position"], [4.0, 3.0, 4.0], {"kind": "ColEnt", "fields": {
            "OnEnter": [advance_mission()]}}),
    ]})

    wolf_allowed = n >= WOLF_FROM_LEVEL
    mission = {"BozkurtAcik": wolf_allowed, "Gorev": "Canvas/Gorev", "GorevText": "Canvas/Gorev/GorevText"}
    if wolf_allowed:
        add_wolf(world)
        mission["Bozkurt"] = "Bozkurt"
    mission.update(mission_texts.mission_fields(facts))
    managers["components"].append({"kind": "Mission", "fields": mission})
    managers["components"].append({"kind": "Gorev", "fields": {"GorevMenu": "Canvas/GorevMenu"}})
    canvas["children"] += mission_panels()


WOLF_CLIPS = [clip("WolfRun", 0.5, True), clip("WolfIdle", 2.0, True), clip("WolfDead", 1.2, False),
              clip("WolfBite", 0.7, False)]


def add_wolf(world):
    """The wolf companion, hidden until the mission log finds it owned: it
    fights beside the hero as an allied soldier does."""
    child(world, "Clips")["children"] = CLIPS + WOLF_CLIPS
    world.append({"name": "Bozkurt", "active": False, "position": [-3, 0, -2], "components": [
        {"kind": "Bot", "fields": {
            "range": 1.5, "range2": 3.0, "rangeOfTheView": 20, "maxHealth": 80.0,
            "run": "WolfRun", "idle": "WolfIdle", "dead": "WolfDead", "attackClip": "WolfBite",
            "AtakSesi": "wolf_bite", "blood": "Blood",
        }},
        clips_of("WolfRun", "WolfIdle", "WolfDead", "WolfBite"),
        agent(6.0, stopping=1.0, radius=0.4),
        box([0.8, 0.8, 1.0], center=[0, 0.5, 0.8], trigger=True, enabled=False),
        {"kind": "DamageOnContact", "fields": {"damage": 12.0, "targetTag": "Enemy", "colliderShape": "Box"}},
        {"kind": "AudioSource", "fields": {"playOnAwake": False}},
    ]})


def mission_panels():
    """The mission text panel, the mission menu with the map and inventory
    buttons, the two panels those show, and the buttons that toggle them."""
    def panel(name, picture, children, anchored, size):
        return {"name": name, "active": False, "components": [
            {"kind": "RectTransform", "fields": {"anchoredPosition": anchored, "sizeDelta": size}},
            {"kind": "Image", "fields": {"picture": picture}},
            {"kind": "Activator"},
        ], "children": children}

    gorev = "Managers"

    def icon(picture, colour, area):
        return {"name": "Icon", "components": [
            rect(area[0], area[1], [0.5, 0.5], [0, 0], [0, 0]),
            {"kind": "Image", "fields": {"picture": picture, "color": colour, "preserveAspect": True}}]}

    def tile_label(text_id):
        label = localized_text("Label", text_id)
        label["components"].insert(0, rect([0, 0], [1, 0.32], [0.5, 0.5], [0, 0], [-20, 0]))
        return label

    def close_button(panel_path, *calls):
        tile = button("CloseButton", "close_button", "", list(calls) + (
            [call(panel_path, "Activator", "Hide")] if panel_path else []))
        tile["children"] = [icon("close_icon", [1, 1, 1, 1], ([0.22, 0.26], [0.78, 0.86]))]
        return tile

    def title(text_id):
        label = localized_text("Title", text_id)
        label["components"].insert(0, rect([0, 1], [1, 1], [0.5, 1], [0, -24], [-240, 56]))
        return label

    def row(name, text_id, value, y):
        """A line of the inventory: its name at the left, its value at the right."""
        label = localized_text(f"{name}Title", text_id)
        label["components"].insert(0, rect([0, 1], [0.45, 1], [0, 1], [60, y], [-60, 56]))
        # InventoryView writes the values: the names in the current language.
        shown = text(f"{name}Value", "" if value is None else value)
        shown["components"].insert(0, rect([0.55, 1], [1, 1], [0, 1], [0, y], [-60, 56]))
        return [label, shown]

    mission_text = panel("Gorev", "mission_panel", [text("GorevText", "")], [0, 380], [900, 110])
    map_button = button("MapButton", "map_button", "", [
        call(gorev, "Gorev", "HaritaAc"), call("Canvas/Map", "Activator", "Show")])
    map_button["children"] = [tile_label("mission_map"),
                              icon("map_icon", [0.95, 0.9, 0.75, 1], ([0.2, 0.34], [0.8, 0.94]))]
    inventory_button = button("InventoryButton", "inventory_button", "", [
        call(gorev, "Gorev", "EnvanterAc"), call("Canvas/Inventory", "Activator", "Show")])
    inventory_button["children"] = [tile_label("mission_inventory"),
                                    icon("inventory_icon", [0.95, 0.85, 0.65, 1], ([0.2, 0.34], [0.8, 0.94]))]
    menu = panel("GorevMenu", "mission_menu", [
        title("mission_menu_title"),
        map_button,
        inventory_button,
        close_button(None, call(gorev, "Gorev", "GorevKapat")),
    ], [0, 0], [700, 500])
    world_map = panel("Map", "map", [
        title("mission_map"),
        close_button("Canvas/Map", call(gorev, "Gorev", "HaritaKapat")),
    ], [0, 0], [1200, 800])
    # Where each mission leads, by mission number (tools/mission_texts.py).
    world_map["components"].append({"kind": "MissionMap", "fields": {"goals": [
        "MissionPlaces/Gate", "Enemies/*", "Triggers/CampTrigger", "Animals/*",
        "Triggers/RiverTrigger", "Enemies/*", "Guides/*", "Wagons/*", "MissionPlaces/Campfire",
        "Enemies/*"]}})
    rows = []
    for k, (name, text_id) in enumerate([("Sword", "inventory_sword"), ("Shield", "inventory_shield"),
                                         ("Bow", "inventory_bow"), ("Arrows", "inventory_arrows"),
                                         ("Potions", "inventory_potions"), ("Gold", "inventory_gold")]):
        rows += row(name, text_id, None if k < 3 else "0", -110 - 76 * k)
    inventory = panel("Inventory", "inventory", [
        title("mission_inventory"),
        *rows,
        close_button("Canvas/Inventory", call(gorev, "Gorev", "EnvanterKapat")),
    ], [0, 0], [1000, 700])
    inventory["components"].append({"kind": "InventoryView", "fields": {
        "swordName": "Canvas/Inventory/SwordValue", "shieldName": "Canvas/Inventory/ShieldValue",
        "bowName": "Canvas/Inventory/BowValue", "arrowCount": "Canvas/Inventory/ArrowsValue",
        "potionCount": "Canvas/Inventory/PotionsValue", "goldCount": "Canvas/Inventory/GoldValue"}})
    return [
        mission_text, menu, world_map, inventory,
        button("MissionButton", "mission_button", "", [call(gorev, "Gorev", "GorevAc")], [-400, 300, 0]),
        button("MissionLogButton", "mission_log_button", "",
               [call(MISSION_LOG, "Mission", "AcKapat")], [-300, 300, 0]),
    ]


# The benchmarks' full level: the largest field with every kind of actor in
# number, and the same at a share of its actors.
FULL_LEVEL = {"soldiers": 50, "deer": 100, "villagers": 100, "guides": 20, "torches": 50,
              "fire_lights": 20, "wagons": 10, "obstacles": 47}
FULL_LEVEL_ENEMIES = 200
BENCH_DATA = pathlib.Path("bench/data")


def full_level(percent):
    counts = {kind: max(1, FULL_LEVEL[kind] * percent // 100) for kind in FULL_LEVEL}
    counts["obstacles"] = FULL_LEVEL["obstacles"]
    objects = level(LEVELS, counts, max(1, FULL_LEVEL_ENEMIES * percent // 100))
    # The fight goes on for as long as it is measured: no experience ends it.
    hud = next(o for o in objects if o["name"] == "Canvas")["children"][0]
    hud["components"][0]["fields"]["experienceBase"] = 1000000
    # Nor does the hero's death: the enemies that see it fight it for as long.
    component(find(objects, "Hero"), "HeroController")["fields"].update(
        {"startingHealth": 1000000000, "maxHealth": 1000000000})
    # Its interface is laid out as the shipped levels' is, so it is drawn as theirs.
    add_interface_layout(f"Level{LEVELS}", objects)
    path = BENCH_DATA / f"FullLevel{percent}.json"
    emit(path, json.dumps({"objects": objects}, separators=(",", ":")) + "\n")


# --- interface layout ----------------------------------------------------------
#
# Where every interface element of the menu and the levels stands on a
# landscape phone screen, laid out at 1920 x 1080. Corner and edge elements
# are anchored to their corner or edge and keep their size, and grids share
# out their parent by fractions, so that a 4:3 or a 21:9 screen moves things
# closer together or further apart without piling them up.
#
# The menu's screens lie side by side, one screen wide each, as the camera's
# mounts do: the main screen is the one on the screen at start and the others
# wait beside it (the level grid to the right, the shop to the left, ...). A
# view switch brings one in by moving its anchors. Every screen stays active,
# as their components expect: each starts with the menu.

MENU_SCREEN_SLOTS = {"LevelSelect": 1, "Shop": -1, "Heroes": 2, "Settings": -2, "LanguageScreen": 3}

# Colours of the interface: dark translucent panels, light text (the widgets'
# default white), buttons in a colour of their own per purpose.
PANEL = [0.1, 0.12, 0.17, 0.9]
SCREEN = [0.03, 0.04, 0.07, 0.94]
BUTTON = [0.17, 0.34, 0.56, 1]
GO = [0.15, 0.48, 0.27, 1]
DANGER = [0.62, 0.17, 0.14, 1]
GOLD = [0.66, 0.48, 0.08, 1]
REWARD = [0.44, 0.24, 0.6, 1]
TILE = [0.2, 0.27, 0.38, 1]
LOCKED = [0, 0, 0, 0.62]  # a lock laid over what it locks: dims it
MARK = [0.95, 0.78, 0.2, 1]
TRACK = [0.32, 0.33, 0.38, 1]
PRICE_TEXT = [1, 0.86, 0.4, 1]
COUNTER_ICON = [1, 1, 1, 0.85]


def at(anchor, position, size, pivot=None):
    """A rectangle of a fixed size whose pivot (by default at the same
    fraction as the anchor) stands `position` from the anchor point."""
    return rect(anchor, anchor, pivot or anchor, position, size)


def fill(inset_x=0, inset_y=0):
    """Stretched over the parent, `inset` pixels in from each edge."""
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-2 * inset_x, -2 * inset_y])


def span(anchor_min, anchor_max, inset=0):
    """Stretched between two fractions of the parent, `inset` pixels in."""
    return rect(anchor_min, anchor_max, [0.5, 0.5], [0, 0], [-2 * inset, -2 * inset])


def cell(column, row, columns, rows, inset):
    """Cell (column, row) of a grid sharing out the parent, row 0 at the top."""
    return span([column / columns, 1 - (row + 1) / rows], [(column + 1) / columns, 1 - row / rows], inset)


def find(objects, path):
    names = path.split("/")
    obj = next((o for o in objects if o["name"] == names[0]), None)
    for name in names[1:]:
        obj = next((c for c in (obj or {}).get("children", []) if c["name"] == name), None)
    if obj is None:
        raise SystemExit(f"generate_scenes: the layout names {path}, which the scene lacks")
    return obj


def set_rect(obj, rect_component):
    components = obj.setdefault("components", [])
    for i, component in enumerate(components):
        if component["kind"] == "RectTransform":
            components[i] = rect_component
            return
    components.insert(0, rect_component)


def set_colour(obj, kind, colour):
    """The colour of the object's Image or Text; an object without an Image gets one."""
    components = obj.setdefault("components", [])
    found = next((c for c in components if c["kind"] == kind), None)
    if found is None:
        assert kind == "Image", obj["name"]
        found = {"kind": "Image", "fields": {}}
        at_rect = 1 if components and components[0]["kind"] == "RectTransform" else 0
        components.insert(at_rect, found)
    found.setdefault("fields", {})["color"] = colour


def place(objects, layout):
    """Applies (path, rectangle or None to keep it, image colour or None[,
    text colour]) entries."""
    for path, rect_component, image, *text_colour in layout:
        obj = find(objects, path)
        if rect_component is not None:
            set_rect(obj, rect_component)
        if image is not None:
            set_colour(obj, "Image", image)
        if text_colour:
            set_colour(obj, "Text", text_colour[0])


def pad_control_labels(objects):
    """The label of a button, toggle or dropdown that has no rectangle of its
    own fills the control a little in from its sides, so its text does not
    touch the edge."""
    pending = list(objects)
    while pending:
        obj = pending.pop()
        kinds = {component["kind"] for component in obj.get("components", [])}
        if kinds & {"Button", "Toggle", "Dropdown"}:
            for label in obj.get("children", []):
                label_kinds = [c["kind"] for c in label.get("components", [])]
                if "Text" in label_kinds and "RectTransform" not in label_kinds:
                    set_rect(label, fill(16, 4))
        pending.extend(obj.get("children", []))


# Texts centred in their rectangles, besides every button's label.
MENU_CENTRED = ["Canvas/Title", "Canvas/Heroes/KorvanText", "Canvas/Heroes/ValdorText",
                "Canvas/Heroes/ZemrinText", "Canvas/Settings/Title", "Canvas/LanguageScreen/Title",
                "Canvas/LanguageScreen/Welcome"]
LEVEL_CENTRED = ["Canvas/PauseMenu/PauseMenuPanel/PausedTitle", "Canvas/PauseMenu/PauseMenuPanel/MenuHint",
                 "Canvas/OverMenu/Title", "Canvas/LevelMenu/Title", "Canvas/Controls/PotionHint",
                 "Canvas/Controls/OkYetersiz", "Canvas/GorevMenu/Title", "Canvas/Map/Title",
                 "Canvas/Inventory/Title"]


def centre_texts(objects, paths):
    for path in paths:
        component(find(objects, path), "Text")["fields"]["centred"] = True


def centre_button_labels(objects):
    """Every button's label but the language list's, whose names start at
    their leading edge as a list's items do."""
    pending = [o for o in objects]
    while pending:
        obj = pending.pop()
        if obj["name"] == "LanguageScreen":
            obj = {"children": [c for c in obj["children"] if c["name"] != "Buttons"], "name": ""}
        if "Button" in {c["kind"] for c in obj.get("components", [])}:
            for label in obj.get("children", []):
                if any(c["kind"] == "Text" for c in label.get("components", [])):
                    component(label, "Text")["fields"]["centred"] = True
        pending.extend(obj.get("children", []))


def add_interface_layout(name, objects):
    if name == "Menu":
        for screen in (menu_main_layout(), level_select_layout(), shop_layout(), hero_layout(),
                       settings_layout(), language_layout()):
            place(objects, screen)
        # The menu reads from the right in Arabic and Urdu; a level's panels
        # do too (raise_level_panels), its touch controls keep their places.
        find(objects, "Canvas")["components"].append(
            {"kind": "Canvas", "fields": {"sortingOrder": 0, "mirrorsRightToLeft": True}})
        centre_texts(objects, MENU_CENTRED)
    elif name.startswith("Level"):
        for screen in (level_hud_layout(), level_controls_layout(), level_panels_layout(),
                       mission_layout()):
            place(objects, screen)
        raise_level_panels(objects)
        place_guides_calls(objects)
        centre_texts(objects, LEVEL_CENTRED + [f"Canvas/GuideCalls/{c['name']}" for c in
                                               find(objects, "Canvas/GuideCalls").get("children", [])])
    centre_button_labels(objects)
    pad_control_labels(objects)


def menu_screen(name, *entries):
    """A menu screen in its slot with its backdrop, and its elements."""
    slot = MENU_SCREEN_SLOTS[name]
    return [(f"Canvas/{name}", span([slot, 0], [slot + 1, 1]), SCREEN)] + [
        (f"Canvas/{name}/{path}", *rest) for path, *rest in entries]


def menu_main_layout():
    """The main screen: the title, the gold, the reward and gold-box buttons
    (the utility panel at the top right places itself)."""
    return [
        ("Canvas/Title", at([0.5, 1], [0, -50], [220, 70], [0.5, 1]), None),
        ("Canvas/MoneyText", at([0, 1], [40, -40], [240, 64]), GOLD),
        ("Canvas/RewardButton", at([0, 1], [40, -130], [170, 90]), REWARD),
        ("Canvas/GoldBox", at([0, 1], [230, -130], [170, 90]), GOLD),
    ]


def level_select_layout():
    """The grid of the 70 level buttons, ten to a row; a locked level's lock
    is its button's picture."""
    columns, rows = 10, (LEVELS + 9) // 10
    grid_min, grid_max = [0.03, 0.08], [0.97, 0.9]

    def grid_cell(n):
        column, row = (n - 1) % columns, (n - 1) // columns
        width, height = grid_max[0] - grid_min[0], grid_max[1] - grid_min[1]
        low = [grid_min[0] + width * column / columns, grid_max[1] - height * (row + 1) / rows]
        high = [grid_min[0] + width * (column + 1) / columns, grid_max[1] - height * row / rows]
        return span(low, high, 8)

    # The number at the left of its tile, clear of the padlock at its right.
    entries = []
    for n in range(1, LEVELS + 1):
        entries += [(f"Level{n}", grid_cell(n), TILE),
                    (f"Level{n}/Label", span([0.06, 0.2], [0.64, 0.8]), None)]
    return menu_screen("LevelSelect", *entries)


# The menu's bottom edge the ad banner takes, across its middle.
BANNER_BAND = 56


def shop_layout():
    """The shop: the items in a grid of four columns across the screen, each
    with its name, its price (or whether it is owned or equipped) and its
    lock (a dark veil over a locked item); the gold at the top left above the
    grid, and a group's select and buy buttons side by side at the bottom
    right, between the grid and the banner's band. Four columns across the
    whole width leave a name of any language room at 4:3."""
    columns = 4
    rows = (len(SHOP_ITEMS) + columns - 1) // columns
    buttons_top = BANNER_BAND + 8 + 76
    header = 96
    entries = [
        # Where the main screen has its gold.
        ("MoneyText", at([0, 1], [40, -20], [240, 56]), GOLD),
        ("Items", rect([0.03, 0], [0.97, 1], [0.5, 0.5], [0, (buttons_top - header) / 2],
                       [0, -(buttons_top + header)]), None),
    ]
    for i, (flag, _, lock, _, _) in enumerate(SHOP_ITEMS):
        item = f"Items/{flag}"
        entries += [
            (item, cell(i % columns, i // columns, columns, rows, 8), TILE),
            (f"{item}/Label", span([0, 0.5], [1, 1], 4), None),
            (f"{item}/Price", span([0, 0], [1, 0.5], 4), None, PRICE_TEXT),
        ]
        if flag in SHOP_KEYS:
            entries.append((f"{item}/Mark", span([0, 0], [1, 0.5], 4), None))
        if lock:
            entries.append((f"{item}/{lock}", fill(), LOCKED))
    # One group's pair is shown at a time, always at the same place.
    for select_name, buy_name in GROUP_BUTTONS.values():
        entries += [
            (select_name, at([1, 0], [-300, BANNER_BAND + 8], [240, 76]), BUTTON),
            (buy_name, at([1, 0], [-40, BANNER_BAND + 8], [240, 76]), GO),
        ]
    return menu_screen("Shop", *entries)


def hero_layout():
    """The hero viewer: the hero's name at the top, the arrows at the sides,
    select and play at the bottom; the models in the middle of the same
    screen (a window draws them there, and a drag across one turns it), and
    Zemrin's lock before his."""
    slot = MENU_SCREEN_SLOTS["Heroes"]
    entries = menu_screen("Heroes", *[
        (f"{hero}Text", at([0.5, 1], [0, -60], [200, 64], [0.5, 1]), None)
        for hero in ("Korvan", "Valdor", "Zemrin")
    ], ("RightButton", at([1, 0.5], [-60, 0], [120, 180]), BUTTON),
        ("LeftButton", at([0, 0.5], [60, 0], [120, 180]), BUTTON),
        ("SelectButton", at([0.5, 0], [-180, 60], [300, 100], [0.5, 0]), BUTTON),
        ("GoSceneButton", at([0.5, 0], [180, 60], [300, 100], [0.5, 0]), GO))
    # No backdrop: the models are drawn behind the interface, in the view.
    entries[0] = (entries[0][0], entries[0][1], None)
    entries.append(("HeroViewer", fill(), None))
    for hero in ("Korvan", "Valdor", "Zemrin"):
        entries.append((f"HeroViewer/{hero}", rect([slot + 0.5, 0.5], [slot + 0.5, 0.5], [0.5, 0.5],
                                                    [0, 10], [300, 300]), None))
    entries.append(("HeroViewer/Zemrin/Lock", at([0.5, 0.5], [0, 0], [180, 180]), LOCKED))
    # The bow shown (the first or the second, as the shop chose) stands at the hero's right.
    for bow in ("Bow1", "Bow2"):
        entries.append((f"HeroViewer/{bow}", rect([slot + 0.5, 0.5], [slot + 0.5, 0.5], [0.5, 0.5],
                                                  [240, 10], [130, 130]), None))
    return entries


def settings_layout():
    """Settings: the title, the quality dropdown, the volume slider (its
    track) and the joystick's switch in the middle."""
    return menu_screen(
        "Settings",
        ("Title", at([0.5, 1], [0, -60], [320, 64], [0.5, 1]), None),
        ("QualityDropdown", at([0.5, 0.5], [0, 80], [600, 90], [0.5, 0.5]), BUTTON),
        ("VolumeSlider", at([0.5, 0.5], [0, -60], [600, 40], [0.5, 0.5]), TRACK),
        ("JoystickToggle", at([0.5, 0.5], [0, -170], [600, 70], [0.5, 0.5]), TILE),
    )


def language_layout():
    """Languages: the six language buttons in a grid of three columns and two
    rows between the two arrows, each language's indicator in the gap under
    its button, the language dropdown and the joystick-mode toggle below."""
    row_min, row_max = [0.1, 0.5], [0.9, 0.72]
    columns, rows = 3, 2
    entries = [
        ("Title", at([0.5, 1], [0, -60], [320, 64], [0.5, 1]), None),
        ("Welcome", at([0.5, 1], [0, -140], [560, 56], [0.5, 1]), None),
        ("Buttons", span(row_min, row_max), None),
        ("Left", at([0, 0.61], [20, 0], [70, 120], [0, 0.5]), BUTTON),
        ("Right", at([1, 0.61], [-20, 0], [70, 120], [1, 0.5]), BUTTON),
        ("Indicators", span(row_min, row_max), None),
        ("LanguageDropdown", at([0.5, 0.5], [0, -140], [600, 80], [0.5, 0.5]), BUTTON),
        ("Toggle", at([0.5, 0.5], [0, -260], [600, 70], [0.5, 0.5]), TILE),
    ]
    for i, (operation, indicator, _) in enumerate(LANGUAGES):
        column, row = i % columns, i // columns
        bottom = 1 - (row + 1) / rows
        entries += [
            (f"Buttons/{operation}Button", cell(column, row, columns, rows, 10), BUTTON),
            (f"Indicators/{indicator}", rect([column / columns, bottom], [(column + 1) / columns, bottom],
                                             [0.5, 0], [0, 2], [-120, 6]), MARK),
        ]
    return menu_screen("LanguageScreen", *entries)


def level_hud_layout():
    """The level's heads-up display at the top left: the health and
    experience bars (a bar's fill grows from its left edge, its pivot), the
    gold, potion and arrow counters in a row under them, the level's title
    and objective below; the focused enemy's health at the top centre, above
    the middle third of the screen. The buttons along the top right stay
    clear of all of them from 4:3 to 21:9."""
    top_left = lambda y, size: at([0, 1], [40, y], size, [0, 1])  # noqa: E731
    bar_at = lambda y, size: at([0, 1], [40, y], size, [0, 0.5])  # noqa: E731
    counter = lambda x: at([0, 1], [x, -116], [150, 44], [0, 1])  # noqa: E731
    icon = at([1, 0.5], [-8, 0], [34, 34], [1, 0.5])
    return [
        ("Canvas/HUD", fill(), None),
        ("Canvas/HUD/MoneyText/Icon", icon, COUNTER_ICON),
        ("Canvas/HUD/PotionText/Icon", icon, COUNTER_ICON),
        ("Canvas/HUD/ArrowText/Icon", icon, COUNTER_ICON),
        ("Canvas/HUD/HealthBar", bar_at(-45, [400, 30]), [0.82, 0.16, 0.16, 1]),
        ("Canvas/HUD/ExpBar", bar_at(-80, [400, 14]), [0.26, 0.56, 0.95, 1]),
        ("Canvas/HUD/MoneyText", counter(40), GOLD),
        ("Canvas/HUD/PotionText", counter(200), [0.6, 0.12, 0.3, 1]),
        ("Canvas/HUD/ArrowText", counter(360), [0.35, 0.35, 0.38, 1]),
        # As wide as the counters' row, so that a text written from the right
        # (Arabic, Urdu) ends where the row ends.
        ("Canvas/HUD/LevelTitle", top_left(-172, [470, 36]), None),
        ("Canvas/HUD/Objective", top_left(-216, [470, 36]), None),
        ("Canvas/HUD/EnemyPanel", at([0.5, 1], [0, -175], [290, 40], [0.5, 1]), PANEL),
        ("Canvas/HUD/EnemyPanel/EnemyHealth", rect([0, 0], [1, 1], [0, 0.5], [8, 0], [-16, -16]),
         [0.92, 0.45, 0.1, 1]),
    ]


# The touch buttons at the bottom right: (path, centre left of and above the
# screen's bottom right corner, size). Two columns, the fight's in reach of
# the thumb, within the right third of a 4:3 screen so that the middle third
# (where the hero is) stays clear.
LEVEL_BUTTONS = [
    ("Canvas/Controls/Buttons/AttackButton", [-105, 105], 150, DANGER),
    ("Canvas/Controls/SwordUi/SwordAttack", [-245, 75], 110, [0.5, 0.2, 0.16, 1]),
    ("Canvas/Controls/BowUi/BowShoot", [-245, 75], 110, [0.5, 0.2, 0.16, 1]),
    ("Canvas/Controls/Buttons/JumpButton", [-105, 255], 110, BUTTON),
    ("Canvas/Controls/AimButton", [-245, 200], 100, [0.2, 0.42, 0.45, 1]),
    ("Canvas/Controls/WeaponSwitch", [-245, 320], 100, [0.3, 0.3, 0.34, 1]),
    ("Canvas/Controls/PotionButton", [-105, 385], 100, [0.6, 0.12, 0.3, 1]),
    ("Canvas/Controls/MountButton", [-245, 440], 100, [0.45, 0.32, 0.2, 1]),
    ("Canvas/ActionButton", [-105, 505], 100, GO),
    # On horseback the horse's controls take the fight's places.
    ("Canvas/HorseControls/Dismount", [-105, 105], 150, GO),
    ("Canvas/HorseControls/HorseAim", [-245, 200], 100, [0.2, 0.42, 0.45, 1]),
    ("Canvas/HorseControls/HorseShoot", [-245, 75], 110, [0.5, 0.2, 0.16, 1]),
]


def level_controls_layout():
    """The on-screen buttons at the bottom right (LEVEL_BUTTONS); the pause,
    menu and mission buttons along the top right; the short messages at the
    bottom centre, between the joystick and the buttons. The joystick's area
    at the bottom left places itself."""
    top = lambda x, width=90: at([1, 1], [x, -20], [width, 90])  # noqa: E731
    entries = [
        ("Canvas/PauseButton", top(-30), [0.22, 0.27, 0.38, 0.95]),
        ("Canvas/MenuButton", top(-140, 140), BUTTON),
        ("Canvas/MissionButton", top(-300), [0.5, 0.38, 0.12, 1]),
        ("Canvas/MissionLogButton", top(-410), [0.36, 0.3, 0.18, 1]),
        ("Canvas/Controls", fill(), None),
        ("Canvas/Controls/Buttons", fill(), None),
        ("Canvas/Controls/SwordUi", fill(), None),
        ("Canvas/Controls/BowUi", fill(), None),
        ("Canvas/HorseControls", fill(), None),
        # As wide as the gap between the joystick and the buttons at 4:3, and
        # above the banner's band (the pause and ending panels show the banner).
        ("Canvas/Controls/OkYetersiz", at([0.5, 0], [0, BANNER_BAND + 48], [360, 34], [0.5, 0]), None),
        ("Canvas/Controls/PotionHint", at([0.5, 0], [0, BANNER_BAND + 8], [360, 34], [0.5, 0]), None),
        # Opaque: a fixed joystick shows as authored, a dynamic one fades these in.
        ("Canvas/TouchControls/MovementArea/Analog", None, [0.2, 0.21, 0.24, 1]),
        ("Canvas/TouchControls/MovementArea/Analog/Knob", at([0.5, 0.5], [0, 0], [90, 90]),
         [0.62, 0.63, 0.68, 1]),
    ]
    for path, (x, y), size, colour in LEVEL_BUTTONS:
        entries.append((path, rect([1, 0], [1, 0], [0.5, 0.5], [x, y], [size, size]), colour))
    return entries


def place_guides_calls(objects):
    """A guide's "Keep up!" stands at the bottom centre with the level's other
    short messages, above them."""
    for call_object in find(objects, "Canvas/GuideCalls").get("children", []):
        set_rect(call_object, at([0.5, 0], [0, BANNER_BAND + 88], [360, 34], [0.5, 0]))


def centred_panel(path, size, colour, *children):
    return [(path, at([0.5, 0.5], [0, 0], size), colour)] + [(f"{path}/{child}", *rest) for child, *rest in children]


# The panels in the middle of a level are drawn above its controls and the
# joystick, which they hide and whose touches they take: the mission's panels
# first, and the pause and ending panels above them.
MISSION_PANEL_ORDER = 1
LEVEL_PANEL_ORDER = 2


# The panels that hide what lies below them and take its touches.
LEVEL_TOUCH_PANELS = ["Canvas/PauseMenu/PauseMenuPanel", "Canvas/OverMenu", "Canvas/LevelMenu",
                      "Canvas/GorevMenu", "Canvas/Map", "Canvas/Inventory"]


def raise_level_panels(objects):
    for path, order in (("Canvas/GorevMenu", MISSION_PANEL_ORDER), ("Canvas/Map", MISSION_PANEL_ORDER),
                        ("Canvas/Inventory", MISSION_PANEL_ORDER), ("Canvas/PauseMenu", LEVEL_PANEL_ORDER),
                        ("Canvas/OverMenu", LEVEL_PANEL_ORDER), ("Canvas/LevelMenu", LEVEL_PANEL_ORDER)):
        obj = find(objects, path)
        obj["components"] = [c for c in obj.get("components", []) if c["kind"] != "Canvas"] + [
            {"kind": "Canvas", "fields": {"sortingOrder": order, "mirrorsRightToLeft": True}}]
    take_touches(objects, LEVEL_TOUCH_PANELS)


def take_touches(objects, paths):
    for path in paths:
        image = component(find(objects, path), "Image")
        image.setdefault("fields", {})["raycastTarget"] = True


def level_panels_layout():
    """The pause, game-over and level-complete panels in the middle, each with
    its title at the top and its buttons along the bottom."""
    title = at([0.5, 1], [0, -50], [600, 60], [0.5, 1])
    bottom = lambda x, width=280: at([0.5, 0], [x, 50], [width, 100], [0.5, 0])  # noqa: E731
    return [
        ("Canvas/PauseMenu", fill(), None),
        *centred_panel("Canvas/PauseMenu/PauseMenuPanel", [700, 460], PANEL,
                       ("ResumeButton", bottom(0, 320), GO),
                       ("PausedTitle", title, None),
                       ("MenuHint", at([0.5, 0.5], [0, 20], [520, 50]), None)),
        *centred_panel("Canvas/OverMenu", [800, 460], [0.2, 0.04, 0.04, 0.9],
                       ("Title", title, None),
                       ("RestartButton", bottom(-180), BUTTON),
                       ("MenuButton", bottom(180), BUTTON)),
        *centred_panel("Canvas/LevelMenu", [960, 460], [0.04, 0.16, 0.07, 0.9],
                       ("Title", title, None),
                       ("NextLevelButton", bottom(-310), GO),
                       ("RestartButton", bottom(0), BUTTON),
                       ("MenuButton", bottom(310), BUTTON)),
    ]


def mission_layout():
    """The mission text under the heads-up display's texts at the left, over
    no more than the left 60 % of the screen so that it stays clear of the
    controls' columns at the right on any screen from 4:3 to 16:9; the mission
    menu, the map and the inventory in the middle, each closed from its top
    right corner."""
    close = ("CloseButton", at([1, 1], [-20, -20], [80, 80]), DANGER)
    return [
        ("Canvas/Gorev", rect([0, 1], [0.6, 1], [0, 1], [40, -262], [-60, 56]), PANEL),
        ("Canvas/Gorev/GorevText", fill(16, 8), None),
        *centred_panel("Canvas/GorevMenu", [700, 500], PANEL,
                       ("MapButton", at([0.5, 0.5], [-150, -20], [240, 180]), [0.25, 0.4, 0.2, 1]),
                       ("InventoryButton", at([0.5, 0.5], [150, -20], [240, 180]), [0.45, 0.3, 0.15, 1]),
                       close),
        # The map and the inventory fill the screen but for a margin, whatever its shape.
        ("Canvas/Map", fill(40, 30), [0.2, 0.26, 0.16, 0.95]),
        (f"Canvas/Map/{close[0]}", *close[1:]),
        ("Canvas/Inventory", fill(80, 50), [0.2, 0.15, 0.1, 0.95]),
        (f"Canvas/Inventory/{close[0]}", *close[1:]),
    ]

if __name__ == "__main__":
    if not CHECKING:
        SCENES.mkdir(parents=True, exist_ok=True)
        BENCH_DATA.mkdir(parents=True, exist_ok=True)
    write_localization()
    menu()
    for n in range(1, LEVELS + 1):
        write(f"Level{n}", level(n))
    for percent in (10, 25, 50, 100):
        full_level(percent)
    for path in DIFFERING:
        print(f"generate_scenes: {path} is not what the tool writes", file=sys.stderr)
    sys.exit(1 if DIFFERING else 0)
