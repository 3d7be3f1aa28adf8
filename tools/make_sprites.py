#!/usr/bin/env python3
"""Draws the interface's small pictures into content/sprites/ as PNG files
(RGBA, 8 bits a channel): button tiles, round control buttons with their
icons, bars, panels, the lock picture, the shop's item pictures, the pause
button's two states, the joystick, and the parts of sliders, toggles and
dropdowns. Beside them, borders.json names the pictures drawn in nine slices
(tiles and panels: their rounded corners and frames keep their size, the
edges stretch along their length, the middle both ways) and their borders in
pixels; the others are stretched whole.

The pictures are white where the widget's colour should show: the game
tints each picture by its Image's colour (multiplies), so one tile serves
every button colour, and darker shades draw details (icons, bevels). Only
the standard library; deterministic, so the output is committed. Run from
the project root after changing a picture."""

import json
import math
import struct
import zlib
from pathlib import Path

OUT = Path("content/sprites")
SIZE = 64
SAMPLES = 3  # per pixel and axis, for smooth edges

ICON = 0.32  # the shade of icons drawn on a white tile
BEVEL = 0.72  # the shade of a tile's lower edge

# Nine-slice borders, in pixels of a SIZE-pixel picture: wide enough for the
# rounded corner (and a tile's bevel, a panel's frame) with its smooth edge.
TILE_RADIUS = 10 / SIZE
TILE_BORDER = 12
PANEL_RADIUS = 7 / SIZE
PANEL_FRAME = 2.5 / SIZE
PANEL_BORDER = 10


# --- shapes: coverage tests in the unit square, y downwards -------------------

def rect(x0, y0, x1, y1):
    return (lambda x, y: x0 <= x <= x1 and y0 <= y <= y1), (x0, y0, x1, y1)


def disc(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r0, r1):
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        return r0 * r0 <= d <= r1 * r1
    return inside, (cx - r1, cy - r1, cx + r1, cy + r1)


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def stroke(ax, ay, bx, by, width):
    # A thick segment as a quad.
    length = math.hypot(bx - ax, by - ay) or 1.0
    nx, ny = -(by - ay) / length * width / 2, (bx - ax) / length * width / 2
    return polygon([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)])


def rounded_rect(x0, y0, x1, y1, r):
    """A rectangle whose corners are quarter circles of radius r."""
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside, (x0, y0, x1, y1)


def turned(points, degrees, cx=0.5, cy=0.5):
    """Points turned about (cx, cy), clockwise on screen."""
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def arc(cx, cy, r0, r1, start, end):
    # A band of a ring between two angles (radians, 0 to the right, clockwise on screen).
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not r0 * r0 <= d <= r1 * r1:
            return False
        a = math.atan2(y - cy, x - cx) % (2 * math.pi)
        return (start <= a <= end) if start <= end else (a >= start or a <= end)
    return inside, (cx - r1, cy - r1, cx + r1, cy + r1)


# --- pictures -------------------------------------------------------------------

class Picture:
    def __init__(self, width=SIZE, height=SIZE):
        self.w, self.h = width, height
        # Clear pixels are white, so that a picture smoothly enlarged has no
        # dark fringe where its edge meets them.
        self.px = [[(1.0, 1.0, 1.0, 0.0)] * width for _ in range(height)]

    def paint(self, shape, shade=1.0, alpha=1.0):
        """Lays a shape over what is there, in a grey `shade` (or an RGB
        colour, for the application icon) at `alpha`."""
        colour = shade if isinstance(shade, tuple) else (shade, shade, shade)
        inside, (x0, y0, x1, y1) = shape
        left, right = max(0, int(x0 * self.w) - 1), min(self.w, int(x1 * self.w) + 2)
        top, bottom = max(0, int(y0 * self.h) - 1), min(self.h, int(y1 * self.h) + 2)
        step = 1.0 / SAMPLES
        for j in range(top, bottom):
            for i in range(left, right):
                hits = 0
                for sj in range(SAMPLES):
                    y = (j + (sj + 0.5) * step) / self.h
                    for si in range(SAMPLES):
                        if inside((i + (si + 0.5) * step) / self.w, y):
                            hits += 1
                if hits == 0:
                    continue
                a = alpha * hits / (SAMPLES * SAMPLES)
                r, g, b, da = self.px[j][i]
                out = a + da * (1 - a)
                mix = (lambda s, d: (s * a + d * da * (1 - a)) / out) if out > 0 else (lambda s, d: 0.0)
                self.px[j][i] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out)
        return self

    def write(self, name, folder=None):
        folder = folder or OUT
        folder.mkdir(parents=True, exist_ok=True)
        raw = bytearray()
        for row in self.px:
            raw.append(0)  # no filter
            for r, g, b, a in row:
                raw += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        (folder / f"{name}.png").write_bytes(png + chunk(b"IEND", b""))


def tile():
    """A button's face with rounded corners: white, a touch darker towards
    its raised lower edge."""
    p = Picture()
    p.paint(rounded_rect(0, 0, 1, 1, TILE_RADIUS), BEVEL)
    face = rounded_rect(0, 0, 1, 0.88, TILE_RADIUS)
    for j in range(p.h):
        y = (j + 0.5) / p.h
        shade = 1.0 - 0.1 * y / 0.88
        band = rect(0, j / p.h, 1, (j + 1) / p.h)
        p.paint((lambda x, yy, b=band[0]: b(x, yy) and face[0](x, yy), band[1]), shade)
    return p


def round_button():
    """A round control: a white disc with a darker rim."""
    p = Picture()
    p.paint(disc(0.5, 0.5, 0.5), BEVEL)
    return p.paint(disc(0.5, 0.5, 0.43), 1.0)


def panel():
    """A panel: white with a darker frame, its corners rounded."""
    p = Picture()
    p.paint(rounded_rect(0, 0, 1, 1, PANEL_RADIUS), 0.8)
    inset = PANEL_FRAME
    return p.paint(rounded_rect(inset, inset, 1 - inset, 1 - inset, PANEL_RADIUS - inset), 1.0)


def backdrop():
    """A full-screen backdrop: white with a thin darker frame, square and
    opaque, so that it hides all below it."""
    p = Picture()
    p.paint(rect(0, 0, 1, 1), 0.8)
    return p.paint(rect(0.03, 0.03, 0.97, 0.97), 1.0)


def bar():
    """A bar's fill: white, its lowest rows a little darker."""
    p = Picture(SIZE, 16)
    p.paint(rect(0, 0, 1, 1), 1.0)
    return p.paint(rect(0, 0.85, 1, 1), 0.8)


def sword(p, length=0.62, width=0.09, guard=0.34, pommel=True):
    tip_y = 0.5 - length / 2
    hilt_y = tip_y + length
    p.paint(polygon([(0.5, tip_y), (0.5 + width / 2, tip_y + 0.1), (0.5 + width / 2, hilt_y),
                     (0.5 - width / 2, hilt_y), (0.5 - width / 2, tip_y + 0.1)]), ICON)
    p.paint(rect(0.5 - guard / 2, hilt_y, 0.5 + guard / 2, hilt_y + 0.05), ICON)
    p.paint(rect(0.47, hilt_y + 0.05, 0.53, hilt_y + 0.17), ICON)
    if pommel:
        p.paint(disc(0.5, hilt_y + 0.19, 0.04), ICON)
    return p


def shield(p, kind):
    if kind == "round":
        p.paint(disc(0.5, 0.5, 0.3), ICON)
        p.paint(disc(0.5, 0.5, 0.08), 0.6)
    elif kind == "kite":
        p.paint(polygon([(0.5, 0.16), (0.78, 0.3), (0.7, 0.62), (0.5, 0.86), (0.3, 0.62), (0.22, 0.3)]), ICON)
    else:  # heater, with a cross or a band
        p.paint(polygon([(0.24, 0.2), (0.76, 0.2), (0.76, 0.5), (0.5, 0.84), (0.24, 0.5)]), ICON)
        if kind == "cross":
            p.paint(rect(0.46, 0.24, 0.54, 0.72), 0.6)
            p.paint(rect(0.3, 0.36, 0.7, 0.44), 0.6)
        elif kind == "band":
            p.paint(rect(0.26, 0.4, 0.74, 0.48), 0.6)
    return p


def bow(p):
    p.paint(arc(0.3, 0.5, 0.3, 0.36, math.radians(295), math.radians(65)), ICON)
    p.paint(stroke(0.44, 0.2, 0.44, 0.8, 0.025), ICON)
    return p


def arrow(p, x):
    p.paint(stroke(x, 0.8, x, 0.3, 0.04), ICON)
    p.paint(polygon([(x, 0.18), (x + 0.06, 0.32), (x - 0.06, 0.32)]), ICON)
    p.paint(polygon([(x - 0.06, 0.84), (x, 0.76), (x + 0.06, 0.84), (x, 0.72)]), ICON)
    return p


def wolf(p):
    p.paint(polygon([(0.22, 0.2), (0.4, 0.36), (0.6, 0.36), (0.78, 0.2), (0.74, 0.52), (0.5, 0.84),
                     (0.26, 0.52)]), ICON)
    p.paint(disc(0.4, 0.5, 0.035), 1.0)
    p.paint(disc(0.6, 0.5, 0.035), 1.0)
    return p


def potion(p):
    p.paint(rect(0.44, 0.16, 0.56, 0.36), ICON)
    p.paint(disc(0.5, 0.6, 0.24), ICON)
    p.paint(disc(0.44, 0.56, 0.06), 0.7)
    return p


# --- the round controls' icons, drawn in ICON over the white disc ---------------

def blade(p, degrees, length=0.56, width=0.1, shade=ICON):
    """A sword along its length through the centre, turned from pointing up."""
    tip, hilt = 0.5 - length / 2, 0.5 + length / 2 - 0.12
    half = width / 2
    p.paint(polygon(turned([(0.5, tip), (0.5 + half, tip + 0.09), (0.5 + half, hilt),
                            (0.5 - half, hilt), (0.5 - half, tip + 0.09)], degrees)), shade)
    p.paint(polygon(turned([(0.5 - 0.13, hilt), (0.5 + 0.13, hilt), (0.5 + 0.13, hilt + 0.045),
                            (0.5 - 0.13, hilt + 0.045)], degrees)), shade)
    p.paint(polygon(turned([(0.5 - 0.028, hilt + 0.045), (0.5 + 0.028, hilt + 0.045),
                            (0.5 + 0.028, hilt + 0.12), (0.5 - 0.028, hilt + 0.12)], degrees)), shade)
    return p


def chevron(p, cx, cy, size, degrees, thickness=0.08):
    """An arrowhead pointing up (turned by `degrees`), its point at the top."""
    points = [(cx, cy - size / 2), (cx + size / 2, cy + size / 2 - thickness),
              (cx + size / 2, cy + size / 2 + 0.02), (cx, cy - size / 2 + thickness * 1.6),
              (cx - size / 2, cy + size / 2 + 0.02), (cx - size / 2, cy + size / 2 - thickness)]
    return p.paint(polygon(turned(points, degrees, cx, cy)), ICON)


def attack_icon():
    """Attack: a sword held across the disc."""
    return blade(round_button(), 45, length=0.62, width=0.11)


def sword_attack_icon():
    """The sword's swing: a sword with the arc of its cut."""
    p = blade(round_button(), 35, length=0.5, width=0.09)
    return p.paint(arc(0.5, 0.5, 0.27, 0.32, math.radians(200), math.radians(300)), ICON)


def jump_icon():
    """Jump: an arrow up over the ground."""
    p = round_button()
    p.paint(polygon([(0.5, 0.2), (0.7, 0.44), (0.57, 0.44), (0.57, 0.66), (0.43, 0.66), (0.43, 0.44),
                     (0.3, 0.44)]), ICON)
    return p.paint(rect(0.3, 0.72, 0.7, 0.78), ICON)


def bow_shape(p, cx=0.5, shade=ICON):
    """A bow drawn to the right, its string on the left."""
    p.paint(arc(cx - 0.2, 0.5, 0.27, 0.33, math.radians(295), math.radians(65)), shade)
    return p.paint(stroke(cx - 0.06, 0.22, cx - 0.06, 0.78, 0.025), shade)


def bow_switch_icon():
    """The weapon switch while the sword is in hand: the bow to take."""
    return bow_shape(round_button())


def sword_switch_icon():
    """The weapon switch while the bow is in hand: the sword to take."""
    return blade(round_button(), 0, length=0.6, width=0.1)


def bow_shoot_icon():
    """Shoot: the bow with an arrow on its string."""
    p = bow_shape(round_button(), 0.46)
    p.paint(stroke(0.3, 0.5, 0.74, 0.5, 0.035), ICON)
    p.paint(polygon([(0.82, 0.5), (0.7, 0.43), (0.7, 0.57)]), ICON)
    return p.paint(polygon([(0.26, 0.44), (0.34, 0.5), (0.26, 0.56), (0.31, 0.5)]), ICON)


def aim_icon():
    """Aim: cross hairs."""
    p = round_button()
    p.paint(ring(0.5, 0.5, 0.19, 0.24), ICON)
    for x0, y0, x1, y1 in [(0.47, 0.16, 0.53, 0.36), (0.47, 0.64, 0.53, 0.84),
                           (0.16, 0.47, 0.36, 0.53), (0.64, 0.47, 0.84, 0.53)]:
        p.paint(rect(x0, y0, x1, y1), ICON)
    return p.paint(disc(0.5, 0.5, 0.04), ICON)


def potion_icon():
    """Drink a potion: a round flask with its neck and a cross on it."""
    p = potion(round_button())
    p.paint(rect(0.47, 0.5, 0.53, 0.7), 1.0)
    return p.paint(rect(0.4, 0.57, 0.6, 0.63), 1.0)


def action_icon():
    """The rider's action: two arrowheads forward."""
    p = round_button()
    chevron(p, 0.42, 0.5, 0.3, 90)
    return chevron(p, 0.6, 0.5, 0.3, 90)


def horseshoe(p, cx, cy, r):
    p.paint(arc(cx, cy, r * 0.62, r, math.radians(140), math.radians(40)), ICON)
    for a in (160, 205, 250, 290, 335, 20):
        t = math.radians(a)
        p.paint(disc(cx + math.cos(t) * r * 0.81, cy + math.sin(t) * r * 0.81, r * 0.07), 1.0)
    return p


def mount_icon():
    """Mount the horse: a horseshoe with an arrow up."""
    p = horseshoe(round_button(), 0.5, 0.58, 0.24)
    return chevron(p, 0.5, 0.26, 0.2, 0, 0.06)


def dismount_icon():
    """Dismount: the horseshoe with an arrow down beside it."""
    p = horseshoe(round_button(), 0.42, 0.5, 0.2)
    p.paint(rect(0.68, 0.3, 0.74, 0.6), ICON)
    return p.paint(polygon([(0.61, 0.56), (0.81, 0.56), (0.71, 0.72)]), ICON)


def mission_icon():
    """The mission: an exclamation mark."""
    p = round_button()
    p.paint(polygon([(0.44, 0.22), (0.56, 0.22), (0.535, 0.6), (0.465, 0.6)]), ICON)
    return p.paint(disc(0.5, 0.72, 0.06), ICON)


def mission_log_icon():
    """The mission log: a page of lines."""
    p = round_button()
    p.paint(rounded_rect(0.3, 0.22, 0.7, 0.78, 0.04), ICON)
    for y in (0.34, 0.46, 0.58):
        p.paint(rect(0.37, y, 0.63, y + 0.05), 1.0)
    return p.paint(rect(0.37, 0.68, 0.53, 0.73), 1.0)


def map_icon():
    """A folded map of three leaves with a marked spot, on a clear ground."""
    p = Picture()
    leaves = [[(0.14, 0.24), (0.38, 0.16), (0.38, 0.78), (0.14, 0.86)],
              [(0.38, 0.16), (0.62, 0.24), (0.62, 0.86), (0.38, 0.78)],
              [(0.62, 0.24), (0.86, 0.16), (0.86, 0.78), (0.62, 0.86)]]
    for k, leaf in enumerate(leaves):
        p.paint(polygon(leaf), 0.9 if k == 1 else 1.0)
    p.paint(stroke(0.66, 0.4, 0.78, 0.52, 0.05), ICON).paint(stroke(0.78, 0.4, 0.66, 0.52, 0.05), ICON)
    return p


def inventory_icon():
    """A bag tied at the neck, on a clear ground."""
    p = Picture()
    p.paint(rounded_rect(0.2, 0.38, 0.8, 0.88, 0.16), 1.0)
    p.paint(polygon([(0.34, 0.4), (0.66, 0.4), (0.6, 0.28), (0.4, 0.28)]), 1.0)
    p.paint(rect(0.36, 0.3, 0.64, 0.36), ICON)
    return p.paint(ring(0.5, 0.2, 0.05, 0.09), 1.0)


def close_icon():
    """A cross, on a clear ground."""
    p = Picture()
    p.paint(stroke(0.26, 0.26, 0.74, 0.74, 0.13), 1.0)
    return p.paint(stroke(0.74, 0.26, 0.26, 0.74, 0.13), 1.0)


def padlock():
    """The lock picture: a dim tile with a padlock on its right, so that it
    reads as locked over a level button (in the button's colour, beside its
    number) and veils a shop item (in black) with the padlock darker than the
    veil."""
    p = Picture()
    p.paint(rounded_rect(0, 0, 1, 1, TILE_RADIUS), 1.0, 0.35)
    p.paint(ring(0.8, 0.47, 0.07, 0.11), 1.0)
    p.paint(rect(0.68, 0.5, 0.92, 0.8), 1.0)
    p.paint(disc(0.8, 0.62, 0.035), 0.35)
    p.paint(rect(0.785, 0.64, 0.815, 0.72), 0.35)
    return p


# --- the application icon, in colour, for the desktop's menus -----------------

ICON_OUT = Path("packaging/linux/icons")


def app_icon(size):
    """A red heater shield with a gold lozenge over a crossed sword and bow on a
    dusk-blue tile."""
    p = Picture(size, size)
    p.paint(rounded_rect(0.02, 0.02, 0.98, 0.98, 0.2), (0.09, 0.16, 0.3))
    p.paint(disc(0.5, 0.42, 0.4), (0.16, 0.28, 0.46))
    steel, gold, wood = (0.86, 0.88, 0.92), (0.95, 0.74, 0.24), (0.55, 0.36, 0.2)
    p.paint(stroke(0.2, 0.2, 0.76, 0.76, 0.06), steel)
    p.paint(stroke(0.67, 0.8, 0.81, 0.66, 0.05), gold)
    p.paint(arc(0.46, 0.54, 0.34, 0.38, math.radians(200), math.radians(340)), wood)
    p.paint(polygon([(0.3, 0.3), (0.7, 0.3), (0.7, 0.56), (0.5, 0.84), (0.3, 0.56)]), gold)
    p.paint(polygon([(0.33, 0.33), (0.67, 0.33), (0.67, 0.55), (0.5, 0.79), (0.33, 0.55)]), (0.74, 0.13, 0.12))
    p.paint(polygon([(0.5, 0.4), (0.6, 0.5), (0.5, 0.66), (0.4, 0.5)]), gold)
    return p


def main():
    for size in (64, 128, 256):
        app_icon(size).write(f"tervanel-{size}", ICON_OUT)
    borders = {}
    for name in ["level_button", "menu_button", "next_button", "restart_button", "resume_button",
                 "retry_button", "play_button", "buy_button", "select_button", "utility_button",
                 "video_button", "language_button", "gold_box", "map_button", "inventory_button",
                 "left_button", "right_button", "arrow_left", "arrow_right", "close_button",
                 "dropdown", "toggle_box"]:
        tile().write(name)
        borders[name] = TILE_BORDER
    # The round controls, each with the icon of what it does.
    for name, icon in [("attack_button", attack_icon), ("sword_attack", sword_attack_icon),
                       ("jump_button", jump_icon), ("bow_icon", bow_switch_icon),
                       ("sword_icon", sword_switch_icon), ("bow_shoot", bow_shoot_icon),
                       ("aim_button", aim_icon), ("potion_button", potion_icon),
                       ("action_button", action_icon), ("mount_button", mount_icon),
                       ("dismount_button", dismount_icon), ("mission_button", mission_icon),
                       ("mission_log_button", mission_log_icon)]:
        icon().write(name)
    for name in ["panel", "mission_panel", "mission_menu", "offline_panel"]:
        panel().write(name)
        borders[name] = PANEL_BORDER
    backdrop().write("loading_background")
    for name in ["health_bar", "experience_bar", "enemy_health_bar"]:
        bar().write(name)

    # The pause button: two bars while the game runs, a play mark while paused.
    playing = round_button()
    playing.paint(rect(0.36, 0.3, 0.45, 0.7), ICON).paint(rect(0.55, 0.3, 0.64, 0.7), ICON)
    playing.write("playing")
    round_button().paint(polygon([(0.4, 0.3), (0.7, 0.5), (0.4, 0.7)]), ICON).write("paused")

    padlock().write("lock")
    # Icons laid over plain tiles, whole, in the colour of their Image.
    map_icon().write("map_icon")
    inventory_icon().write("inventory_icon")
    close_icon().write("close_icon")

    # The level's counters' icons, white on clear: a coin, a flask, arrows.
    coin = Picture().paint(disc(0.5, 0.5, 0.42), 1.0).paint(ring(0.5, 0.5, 0.27, 0.33), 0.6)
    coin.write("counter_gold")
    flask = Picture().paint(rect(0.42, 0.1, 0.58, 0.34), 1.0).paint(disc(0.5, 0.6, 0.32), 1.0)
    flask.paint(disc(0.41, 0.53, 0.07), 0.7).write("counter_potion")
    quiver = Picture()
    for x in (0.3, 0.5, 0.7):
        quiver.paint(stroke(x, 0.85, x, 0.3, 0.05), 1.0)
        quiver.paint(polygon([(x, 0.1), (x + 0.1, 0.32), (x - 0.1, 0.32)]), 1.0)
    quiver.write("counter_arrows")

    # The shop's items on tiles: nine swords, seven shields, the second bow,
    # the wolf, the potion and the arrows.
    blades = [(0.5, 0.08, 0.26), (0.54, 0.09, 0.3), (0.58, 0.1, 0.32), (0.6, 0.1, 0.36), (0.62, 0.12, 0.4),
              (0.56, 0.07, 0.24), (0.6, 0.08, 0.3), (0.64, 0.1, 0.38), (0.66, 0.13, 0.44)]
    for k, (length, width, guard) in enumerate(blades, start=1):
        sword(tile(), length, width, guard, pommel=k % 2 == 1).write(f"item_klc{k}")
    for k, kind in enumerate(["round", "heater", "kite", "cross", "band", "round", "kite"], start=1):
        shield(tile(), kind).write(f"item_kalkan{k}")
    bow(tile()).write("item_yay2")
    wolf(tile()).write("item_bozkurt")
    potion(tile()).write("item_sifa")
    item_ok = tile()
    for x in (0.36, 0.5, 0.64):
        arrow(item_ok, x)
    item_ok.write("item_ok")

    # The map: a parchment with a faint grid; the inventory: rows of slots.
    # Both lie in the panel's middle, which stretches over the whole panel.
    low, high = (PANEL_BORDER + 1) / SIZE, 1 - (PANEL_BORDER + 1) / SIZE
    world_map = panel()
    for k in range(8):
        t = low + (high - low) * k / 7
        world_map.paint(rect(t - 0.004, low, t + 0.004, high), 0.88)
        world_map.paint(rect(low, t - 0.004, high, t + 0.004), 0.88)
    world_map.write("map")
    inventory = panel()
    cell_w, cell_h = (high - low) / 5, (high - low) / 4
    for row in range(4):
        for col in range(5):
            x, y = low + col * cell_w, low + row * cell_h
            inventory.paint(rect(x + 0.1 * cell_w, y + 0.1 * cell_h, x + 0.9 * cell_w, y + 0.9 * cell_h), 0.78)
    inventory.write("inventory")
    borders["map"] = borders["inventory"] = PANEL_BORDER

    # The language screen's mark of the chosen language: a rounded pill.
    mark = Picture()
    mark.paint(rect(0.1, 0.4, 0.9, 0.6), 1.0).paint(disc(0.1, 0.5, 0.1), 1.0).paint(disc(0.9, 0.5, 0.1), 1.0)
    mark.write("selected_mark")

    # The splash: white under a darker crossed sword and shield.
    splash = Picture()
    splash.paint(rect(0, 0, 1, 1), 1.0)
    shield(splash, "heater")
    splash.paint(stroke(0.2, 0.2, 0.8, 0.8, 0.04), 0.55).paint(stroke(0.8, 0.2, 0.2, 0.8, 0.04), 0.55)
    splash.write("splash")

    # The joystick: a faint base with a ring, and its knob.
    base = Picture()
    base.paint(disc(0.5, 0.5, 0.5), 1.0, 0.35).paint(ring(0.5, 0.5, 0.44, 0.5), 1.0)
    base.write("joystick_base")
    Picture().paint(disc(0.5, 0.5, 0.5), BEVEL).paint(disc(0.5, 0.48, 0.44), 1.0).write("joystick_knob")

    # The parts the interface draws for value controls.
    Picture().paint(disc(0.5, 0.5, 0.5), BEVEL).paint(disc(0.5, 0.5, 0.4), 1.0).write("slider_handle")
    check = Picture()
    check.paint(stroke(0.2, 0.52, 0.42, 0.74, 0.13), 1.0).paint(stroke(0.4, 0.76, 0.82, 0.26, 0.13), 1.0)
    check.write("toggle_mark")
    Picture().paint(polygon([(0.2, 0.32), (0.8, 0.32), (0.5, 0.72)]), 1.0).write("dropdown_arrow")
    # The arrows of the hero and language screens: a mirrored screen draws
    # them mirrored, so that each still points away from the middle.
    left = [(0.3, 0.5), (0.58, 0.18), (0.7, 0.29), (0.52, 0.5), (0.7, 0.71), (0.58, 0.82)]
    Picture().paint(polygon(left), 1.0).write("chevron_left")
    Picture().paint(polygon([(1 - x, y) for x, y in left]), 1.0).write("chevron_right")

    # Every border the same on all four sides; the file sorted, so that it is
    # written the same each time.
    sides = {name: {"left": b, "top": b, "right": b, "bottom": b} for name, b in borders.items()}
    (OUT / "borders.json").write_text(json.dumps(sides, indent=2, sort_keys=True) + "\n")


if __name__ == "__main__":
    main()
