#!/usr/bin/env python3
"""Builds the world's low-poly models into content/models/ as glTF 2.0
binary files: a JSON chunk and a BIN chunk, meshes of flat-shaded triangles
with POSITION, NORMAL and COLOR_0 (the colours are in the vertices; a
material adds only a glow or a see-through surface), a tree of nodes, and
clips of LINEAR keys on the nodes' translation, rotation and scale.

Characters are built from one node per limb, so a clip turns the limbs:
humanoids (heroes, soldiers, enemies, villagers, the guide) carry what they
fight with; quadrupeds (horse, deer, wolf) have four two-part legs, a neck, a
head and a tail. Each character's clips are the ones the scenes' Animation
components name for it (their lengths read from tools/generate_scenes.py),
and beside them idle, walk, run, hit, death, swim and ride where they apply,
named the same way ("SoldierWalk"). Props (trees, rocks, houses, the door and
its gate, torch, campfire, wagon, raft, water, banner, bows, the shop's
swords and shields, the arrow) have no clips except the door's.

Units are metres, +Y up, a character faces +Z and its left is +X. Only the
standard library; the same bytes every run, so the output is committed. Run
from the project root; `--check` compares instead of writing and exits 1
when a file differs."""

import json
import math
import pathlib
import struct
import sys

sys.dont_write_bytecode = True  # the tool leaves nothing in the source tree but the models
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import generate_scenes  # noqa: E402  (the clip lengths the scenes author)

OUT = pathlib.Path("content/models")


# --- colours --------------------------------------------------------------------

def rgb(hex_colour):
    """An sRGB "#rrggbb" as linear RGBA."""
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    value = hex_colour.lstrip("#")
    return tuple(linear(int(value[i:i + 2], 16)) for i in (0, 2, 4)) + (1.0,)


SKIN = rgb("#e0ac85")
SKIN_DARK = rgb("#a8714f")
STEEL = rgb("#b7bfc9")
DARK_STEEL = rgb("#5b626c")
GOLD = rgb("#e6b631")
WOOD = rgb("#7a5230")
DARK_WOOD = rgb("#4e331d")
LEATHER = rgb("#6b4528")
BLACK = rgb("#1e1e22")
WHITE = rgb("#f2efe6")


# --- vector helpers -------------------------------------------------------------

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalised(v):
    length = math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2)
    return (0.0, 1.0, 0.0) if length == 0 else (v[0] / length, v[1] / length, v[2] / length)


def rotation(x=0.0, y=0.0, z=0.0):
    """A 3x3 matrix for Euler angles in degrees, applied Z, then X, then Y."""
    def rx(a):
        c, s = math.cos(a), math.sin(a)
        return ((1, 0, 0), (0, c, -s), (0, s, c))

    def ry(a):
        c, s = math.cos(a), math.sin(a)
        return ((c, 0, s), (0, 1, 0), (-s, 0, c))

    def rz(a):
        c, s = math.cos(a), math.sin(a)
        return ((c, -s, 0), (s, c, 0), (0, 0, 1))

    def mul(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))
    return mul(ry(math.radians(y)), mul(rx(math.radians(x)), rz(math.radians(z))))


def apply(matrix, p):
    return tuple(sum(matrix[i][k] * p[k] for k in range(3)) for i in range(3))


def quaternion(x=0.0, y=0.0, z=0.0):
    """The quaternion (x, y, z, w) of rotation(x, y, z)."""
    def axis_angle(axis, degrees):
        h = math.radians(degrees) / 2
        s = math.sin(h)
        return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by,
                aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw,
                aw * bw - ax * bx - ay * by - az * bz)
    return mul(axis_angle((0, 1, 0), y), mul(axis_angle((1, 0, 0), x), axis_angle((0, 0, 1), z)))


# --- shapes ---------------------------------------------------------------------

class Part:
    """The triangles of one node's mesh: flat faces, each with its colour."""

    def __init__(self, material=0):
        self.positions, self.normals, self.colours, self.indices = [], [], [], []
        self.face_spans = []  # (first vertex, vertex count) of each face
        self.material = material

    def face(self, points, colour):
        """A convex polygon, counter-clockwise seen from outside."""
        normal = normalised(cross(sub(points[1], points[0]), sub(points[2], points[0])))
        base = len(self.positions)
        self.face_spans.append((base, len(points)))
        for p in points:
            self.positions.append(p)
            self.normals.append(normal)
            self.colours.append(colour)
        for k in range(1, len(points) - 1):
            self.indices += [base, base + k, base + k + 1]

    def solid(self, rings, colour, turn=(0, 0, 0), at=(0, 0, 0), cap_colour=None):
        """A solid between rings of points stacked along its length (each ring
        counter-clockwise seen from its far end), capped at both ends, turned
        and then moved into place."""
        matrix = rotation(*turn)
        placed = [[tuple(a + b for a, b in zip(apply(matrix, p), at)) for p in ring] for ring in rings]
        n = len(placed[0])
        for lower, upper in zip(placed, placed[1:]):
            for i in range(n):
                j = (i + 1) % n
                self.face([lower[i], lower[j], upper[j], upper[i]], colour)
        self.face(list(reversed(placed[0])), cap_colour or colour)
        self.face(placed[-1], cap_colour or colour)
        # Every face looks away from the middle of its solid.
        points = [p for ring in placed for p in ring]
        middle = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
        faces = len(placed[0]) * (len(placed) - 1) + 2
        for start, count in self.face_spans[-faces:]:
            centre = tuple(sum(self.positions[start + k][i] for k in range(count)) / count for i in range(3))
            assert sum(n * (c - m) for n, c, m in zip(self.normals[start], centre, middle)) > -1e-9, \
                "a face turned inwards"
        return self

    def block(self, size, colour, at=(0, 0, 0), turn=(0, 0, 0), top=(1.0, 1.0), shift=(0.0, 0.0),
              cap_colour=None):
        """A box of `size` centred on `at`, its top face scaled by `top` and
        moved by `shift` (x, z) to taper or lean it."""
        w, h, d = size[0] / 2, size[1] / 2, size[2] / 2
        bottom = [(-w, -h, d), (w, -h, d), (w, -h, -d), (-w, -h, -d)]
        upper = [(x * top[0] + shift[0], h, z * top[1] + shift[1]) for x, _, z in bottom]
        return self.solid([bottom, upper], colour, turn, at, cap_colour)

    def limb(self, length, width, depth, colour, at=(0, 0, 0), taper=0.8, down=True):
        """A tapered box hanging down (or standing up) from `at`, its wide end there."""
        y = -length / 2 if down else length / 2
        top = (1 / taper, 1 / taper) if down else (taper, taper)
        w, d = (width * taper, depth * taper) if down else (width, depth)
        return self.block((w, length, d), colour, (at[0], at[1] + y, at[2]), top=top)

    def prism(self, radius, height, sides, colour, at=(0, 0, 0), turn=(0, 0, 0), top_radius=None,
              cap_colour=None, squash=(1.0, 1.0)):
        """A prism (or frustum, or cone with a tiny top) along its Y axis, base at `at`."""
        top_radius = radius if top_radius is None else top_radius

        def ring(r, y):
            return [(r * squash[0] * math.cos(2 * math.pi * (k + 0.5) / sides), y,
                     -r * squash[1] * math.sin(2 * math.pi * (k + 0.5) / sides)) for k in range(sides)]
        return self.solid([ring(radius, 0.0), ring(top_radius, height)], colour, turn, at, cap_colour)

    def ball(self, radius, colour, at=(0, 0, 0), sides=8, squash=(1.0, 1.0, 1.0)):
        """A low sphere: three rings of `sides` points between two caps."""
        rings = []
        for latitude in (-60, -20, 20, 60):
            r = radius * math.cos(math.radians(latitude))
            y = radius * math.sin(math.radians(latitude)) * squash[1]
            rings.append([(r * squash[0] * math.cos(2 * math.pi * (k + 0.5) / sides), y,
                           -r * squash[2] * math.sin(2 * math.pi * (k + 0.5) / sides)) for k in range(sides)])
        return self.solid(rings, colour, at=at)

    def triangles(self):
        return len(self.indices) // 3


# --- models: nodes, meshes, clips, and the binary file ---------------------------

MATERIALS = [
    {"name": "painted", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0.0,
                                                 "roughnessFactor": 0.9}},
    {"name": "flame", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0.0,
                                               "roughnessFactor": 1.0},
     "emissiveFactor": [1.0, 0.55, 0.15]},
    {"name": "water", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 0.72], "metallicFactor": 0.0,
                                               "roughnessFactor": 0.2},
     "alphaMode": "BLEND"},
]
FLAME, WATER = 1, 2


class Model:
    def __init__(self, name):
        self.name = name
        self.nodes = []   # dicts: name, parent, translation, rotation, scale, part
        self.clips = []   # (name, length, {(node, path): [(time, value)]})

    def node(self, name, parent=None, at=(0, 0, 0), turn=None, part=None):
        index = len(self.nodes)
        self.nodes.append({"name": name, "parent": None if parent is None else self.index(parent),
                           "translation": at, "rotation": None if turn is None else quaternion(*turn),
                           "part": part})
        return index

    def index(self, name):
        return next(i for i, n in enumerate(self.nodes) if n["name"] == name)

    def clip(self, name, length, keys):
        """A clip from key poses: [(fraction of the length, {node: pose})],
        where a pose is Euler degrees (x, y, z) for the node's rotation, or a
        dict with "turn", "at" (translation) and "scale". A node a key leaves
        out is at rest there; the channels hold every node any key moves."""
        channels = {}
        moved = {(node, "rotation" if path == "turn" else path) for _, pose in keys
                 for node, value in pose.items()
                 for path in (("rotation",) if not isinstance(value, dict) else value.keys())}
        for node, path in sorted(moved):
            rest = self.nodes[self.index(node)]
            samples = []
            for fraction, pose in keys:
                value = pose.get(node)
                if isinstance(value, dict):
                    value = value.get("turn" if path == "rotation" else path)
                elif path != "rotation":
                    value = None
                if path == "rotation":
                    if value is None:
                        q = rest["rotation"] or (0.0, 0.0, 0.0, 1.0)
                    else:
                        q = quaternion(*value)
                    if samples and sum(a * b for a, b in zip(samples[-1][1], q)) < 0:
                        q = tuple(-c for c in q)
                    samples.append((fraction * length, q))
                elif path == "at":
                    samples.append((fraction * length, value if value is not None else rest["translation"]))
                else:
                    samples.append((fraction * length, value if value is not None else (1.0, 1.0, 1.0)))
            gltf_path = {"rotation": "rotation", "at": "translation", "scale": "scale"}[path]
            channels[(node, gltf_path)] = samples
        self.clips.append((name, length, channels))

    def triangles(self):
        return sum(n["part"].triangles() for n in self.nodes if n["part"])

    def glb(self):
        binary = bytearray()
        views, accessors = [], []

        def add(data, count, kind, component, target=None, minmax=None, normalized=False):
            while len(binary) % 4:
                binary.append(0)
            view = {"buffer": 0, "byteOffset": len(binary), "byteLength": len(data)}
            if target:
                view["target"] = target
            binary.extend(data)
            views.append(view)
            accessor = {"bufferView": len(views) - 1, "componentType": component, "count": count, "type": kind}
            if normalized:
                accessor["normalized"] = True
            if minmax:
                accessor["min"], accessor["max"] = minmax
            accessors.append(accessor)
            return len(accessors) - 1

        def floats(values):
            return struct.pack(f"<{len(values)}f", *values)

        def bounds(vectors):
            return ([round(min(v[i] for v in vectors), 6) for i in range(len(vectors[0]))],
                    [round(max(v[i] for v in vectors), 6) for i in range(len(vectors[0]))])

        meshes, nodes = [], []
        for n in self.nodes:
            node = {"name": n["name"]}
            if any(n["translation"]):
                node["translation"] = [round(c, 6) for c in n["translation"]]
            if n["rotation"]:
                node["rotation"] = [round(c, 6) for c in n["rotation"]]
            part = n["part"]
            if part and part.indices:
                position = add(floats([c for p in part.positions for c in p]), len(part.positions), "VEC3",
                               5126, 34962, bounds(part.positions))
                normal = add(floats([c for p in part.normals for c in p]), len(part.normals), "VEC3", 5126, 34962)
                colour = add(bytes(min(255, round(c * 255)) for col in part.colours for c in col),
                             len(part.colours), "VEC4", 5121, 34962, normalized=True)
                big = len(part.positions) > 65535
                index = add(struct.pack(f"<{len(part.indices)}{'I' if big else 'H'}", *part.indices),
                            len(part.indices), "SCALAR", 5125 if big else 5123, 34963)
                meshes.append({"name": n["name"], "primitives": [{
                    "attributes": {"POSITION": position, "NORMAL": normal, "COLOR_0": colour},
                    "indices": index, "material": part.material, "mode": 4}]})
                node["mesh"] = len(meshes) - 1
            children = [i for i, c in enumerate(self.nodes) if c["parent"] == len(nodes)]
            if children:
                node["children"] = children
            nodes.append(node)

        animations = []
        for name, length, channels in self.clips:
            samplers, targets = [], []
            for (node_name, path), samples in channels.items():
                times = [round(t, 6) for t, _ in samples]
                values = [c for _, v in samples for c in v]
                width = 4 if path == "rotation" else 3
                time_accessor = add(floats(times), len(times), "SCALAR", 5126, minmax=([times[0]], [times[-1]]))
                value_accessor = add(floats(values), len(samples), "VEC4" if width == 4 else "VEC3", 5126)
                samplers.append({"input": time_accessor, "output": value_accessor, "interpolation": "LINEAR"})
                targets.append({"sampler": len(samplers) - 1,
                                "target": {"node": self.index(node_name), "path": path}})
            animations.append({"name": name, "channels": targets, "samplers": samplers})

        while len(binary) % 4:
            binary.append(0)
        document = {
            "asset": {"version": "2.0", "generator": "tervanel make_models.py"},
            "scene": 0,
            "scenes": [{"name": self.name, "nodes": [i for i, n in enumerate(self.nodes) if n["parent"] is None]}],
            "nodes": nodes,
            "meshes": meshes,
            "materials": MATERIALS,
            "accessors": accessors,
            "bufferViews": views,
            "buffers": [{"byteLength": len(binary)}],
        }
        if animations:
            document["animations"] = animations
        text = json.dumps(document, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        total = 12 + 8 + len(text) + 8 + len(binary)
        return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text
                + struct.pack("<II", len(binary), 0x004E4942) + bytes(binary))


# --- the clips the scenes author -------------------------------------------------

SCENE_CLIPS = {c["name"]: c["components"][0]["fields"]["length"]
               for c in generate_scenes.CLIPS + generate_scenes.ENEMY_CLIPS + generate_scenes.WOLF_CLIPS}


def length_of(name, otherwise):
    return SCENE_CLIPS.get(name, otherwise)


# --- humanoids --------------------------------------------------------------------
#
# Root (on the ground) > Hips (0.95 m) > Torso > Head, ArmL > ForearmL > Shield,
# ArmR > ForearmR > Weapon; Hips > LegL > ShinL, LegR > ShinR. At rest the arms
# and legs hang straight down; a positive turn about X swings a hanging limb
# backwards and leans a standing one forwards.

HIP_HEIGHT = 0.95


class Look:
    def __init__(self, **values):
        self.skin = SKIN
        self.hair = rgb("#3b2a1c")
        self.shirt = rgb("#777777")
        self.trim = rgb("#999999")
        self.trousers = rgb("#555555")
        self.boots = LEATHER
        self.sleeves = None    # defaults to the shirt
        self.helmet = None     # a colour: a helmet instead of hair
        self.crest = None      # a colour: a plume on the helmet
        self.horns = None      # a colour: two horns on the helmet
        self.hood = None       # a colour: a hood over the head
        self.hat = None        # a colour: a wide hat
        self.cape = None       # a colour: a cape down the back
        self.pauldrons = None  # a colour: shoulder plates
        self.belt = LEATHER
        self.weapon = None     # "sword", "axe", "spear", "staff", "basket"
        self.blade = STEEL
        self.shield = None     # a colour: a round shield on the left arm
        self.shield_boss = STEEL
        self.beard = None
        self.bulk = 1.0        # wider shoulders and chest
        self.__dict__.update(values)


def sword_part(part, blade, guard, grip, length=0.8, width=0.07, at=(0, 0, 0)):
    """A sword pointing along +Z from a hand at `at`."""
    x, y, z = at
    part.block((0.035, 0.035, 0.16), grip, (x, y, z - 0.02))
    part.block((0.2, 0.04, 0.04), guard, (x, y, z + 0.08))
    part.block((width, 0.018, length), blade, (x, y, z + 0.1 + length / 2))
    part.block((width * 0.6, 0.014, 0.08), blade, (x, y, z + 0.14 + length), top=(0.2, 1))
    part.ball(0.03, guard, (x, y, z - 0.11), sides=6)
    return part


def shield_part(part, face, boss, radius=0.3, sides=10, at=(0, 0, 0)):
    """A round shield facing +Z, centred on `at`."""
    part.prism(radius, 0.04, sides, face, at=at, turn=(90, 0, 0), cap_colour=face)
    part.prism(radius * 0.25, 0.06, 6, boss, at=(at[0], at[1], at[2] + 0.02), turn=(90, 0, 0))
    part.block((radius * 1.9, 0.04, 0.015), boss, (at[0], at[1], at[2] + 0.045))
    return part


def humanoid(name, look):
    m = Model(name)
    b = look.bulk
    m.node("Root")
    hips = Part().block((0.34 * b, 0.18, 0.21), look.trousers, (0, 0.03, 0))
    hips.block((0.36 * b, 0.06, 0.23), look.belt, (0, 0.1, 0))
    m.node("Hips", "Root", (0, HIP_HEIGHT, 0), part=hips)
    chest = Part().block((0.32 * b, 0.44, 0.2), look.shirt, (0, 0.22, 0), top=(1.38, 1.2))
    chest.block((0.1, 0.3, 0.02), look.trim, (0, 0.24, 0.115), top=(1.4, 1))
    if look.cape:
        chest.block((0.42 * b, 0.9, 0.03), look.cape, (0, -0.02, -0.15), top=(1.1, 1), shift=(0, 0.02))
    if look.pauldrons:
        for side in (1, -1):
            chest.block((0.16, 0.07, 0.18), look.pauldrons, (side * 0.25 * b, 0.44, 0), top=(0.8, 0.8))
    m.node("Torso", "Hips", (0, 0.08, 0), part=chest)
    head = Part().prism(0.05, 0.07, 6, look.skin)
    head.prism(0.115, 0.2, 8, look.skin, at=(0, 0.06, 0), top_radius=0.1)
    head.block((0.035, 0.05, 0.04), look.skin, (0, 0.14, 0.12))              # nose
    for side in (1, -1):
        head.block((0.03, 0.02, 0.01), BLACK, (side * 0.045, 0.17, 0.108))  # eyes
    if look.beard:
        head.block((0.16, 0.09, 0.06), look.beard, (0, 0.08, 0.085), top=(1.1, 1))
    if look.helmet:
        head.prism(0.13, 0.14, 8, look.helmet, at=(0, 0.17, 0), top_radius=0.07)
        head.block((0.26, 0.03, 0.26), look.helmet, (0, 0.175, 0))
        if look.crest:
            head.block((0.03, 0.12, 0.24), look.crest, (0, 0.35, -0.02), top=(1, 0.7))
        if look.horns:
            for side in (1, -1):
                head.prism(0.03, 0.16, 5, look.horns, at=(side * 0.11, 0.25, 0), turn=(0, 0, -side * 50),
                           top_radius=0.005)
    elif look.hood:
        head.prism(0.135, 0.22, 8, look.hood, at=(0, 0.1, -0.015), top_radius=0.05)
        head.block((0.26, 0.22, 0.08), look.hood, (0, 0.16, -0.1))
    else:
        head.prism(0.122, 0.07, 8, look.hair, at=(0, 0.22, -0.005), top_radius=0.08)
        head.block((0.22, 0.14, 0.05), look.hair, (0, 0.18, -0.1))
    if look.hat:
        head.prism(0.24, 0.025, 10, look.hat, at=(0, 0.24, 0))
        head.prism(0.12, 0.1, 8, look.hat, at=(0, 0.26, 0), top_radius=0.1)
    m.node("Head", "Torso", (0, 0.47, 0), part=head)
    sleeves = look.sleeves or look.shirt
    for side, suffix in ((1, "L"), (-1, "R")):
        arm = Part().limb(0.28, 0.1, 0.11, sleeves, taper=0.85)
        m.node("Arm" + suffix, "Torso", (side * (0.2 * b + 0.06), 0.42, 0), part=arm)
        forearm = Part().limb(0.24, 0.085, 0.09, sleeves, taper=0.85)
        forearm.block((0.08, 0.09, 0.06), look.skin, (0, -0.28, 0.0))
        m.node("Forearm" + suffix, "Arm" + suffix, (0, -0.28, 0), part=forearm)
        thigh = Part().limb(0.46, 0.15, 0.16, look.trousers, taper=0.82)
        m.node("Leg" + suffix, "Hips", (side * 0.095, -0.02, 0), part=thigh)
        shin = Part().limb(0.42, 0.12, 0.13, look.boots, taper=0.85)
        shin.block((0.11, 0.07, 0.24), look.boots, (0, -0.435, 0.05))
        m.node("Shin" + suffix, "Leg" + suffix, (0, -0.46, 0), part=shin)
    if look.shield:
        m.node("Shield", "ForearmL", (0.07, -0.14, 0.02), turn=(0, 90, 0),
               part=shield_part(Part(), look.shield, look.shield_boss, radius=0.28))
    weapon = Part()
    if look.weapon == "sword":
        sword_part(weapon, look.blade, GOLD if look.trim == GOLD else DARK_STEEL, LEATHER)
    elif look.weapon == "axe":
        weapon.block((0.04, 0.04, 0.8), DARK_WOOD, (0, 0, 0.3))
        weapon.block((0.025, 0.24, 0.18), look.blade, (0, 0.06, 0.62), top=(1, 0.5))
    elif look.weapon == "spear":
        weapon.block((0.035, 0.035, 1.7), WOOD, (0, 0, 0.45))
        weapon.prism(0.04, 0.2, 4, look.blade, at=(0, 0, 1.3), turn=(90, 0, 0), top_radius=0.003)
    elif look.weapon == "staff":
        weapon.block((0.045, 1.6, 0.045), DARK_WOOD, (0, 0.4, 0.02))
        weapon.ball(0.06, rgb("#6fae5a"), (0, 1.22, 0.02), sides=6)
    elif look.weapon == "basket":
        weapon.prism(0.14, 0.16, 8, rgb("#b08a4e"), at=(0, -0.16, 0.04), top_radius=0.17)
    if weapon.indices:
        m.node("Weapon", "ForearmR", (0, -0.3, 0.02), part=weapon)
    return m


def humanoid_clips(m, prefix, attacks=(), swim=True, ride=False):
    """Idle, walk, run, the attacks [(clip, wind-up fraction, heavy)], hit,
    death (ending on its back, the head on the ground), swim and ride."""
    n = prefix
    m.clip(n + "Idle", length_of(n + "Idle", 2.0), [
        (0.0, {"Torso": (0, 0, 0), "ArmL": (0, 0, 4), "ArmR": (0, 0, -4), "Head": (0, 0, 0)}),
        (0.5, {"Torso": (3, 0, 0), "ArmL": (-4, 0, 6), "ArmR": (-4, 0, -6), "Head": (-4, 8, 0)}),
        (1.0, {"Torso": (0, 0, 0), "ArmL": (0, 0, 4), "ArmR": (0, 0, -4), "Head": (0, 0, 0)}),
    ])

    def stride(swing, knee, arm, lean, bounce):
        def pose(phase):
            s = math.sin(2 * math.pi * phase)
            lift = abs(math.sin(2 * math.pi * phase))
            return {
                "LegL": (-swing * s, 0, 0), "LegR": (swing * s, 0, 0),
                "ShinL": (knee * max(0.0, s) + 5, 0, 0), "ShinR": (knee * max(0.0, -s) + 5, 0, 0),
                "ArmL": (arm * s, 0, 5), "ArmR": (-arm * s, 0, -5),
                "ForearmL": (-arm * 0.6, 0, 0), "ForearmR": (-arm * 0.6, 0, 0),
                "Torso": (lean, 0, 0),
                "Hips": {"at": (0, HIP_HEIGHT - bounce * (1 - lift), 0), "turn": (0, 6 * s, 0)},
            }
        return [(k / 8, pose(k / 8)) for k in range(9)]

    # A step covers the ground the speed gives per half cycle: 2 m/s walking, 5 m/s running.
    m.clip(n + "Walk", length_of(n + "Walk", 1.0), stride(30, 35, 25, 3, 0.03))
    m.clip(n + "Run", length_of(n + "Run", 0.8), stride(48, 70, 55, 14, 0.07))
    for clip_name, windup, heavy in attacks:
        rest = {"ArmR": (0, 0, 0), "ForearmR": (0, 0, 0), "Torso": (0, 0, 0), "LegL": (0, 0, 0),
                "LegR": (0, 0, 0), "ArmL": (0, 0, 0)}
        raised = {"ArmR": (-150 if heavy else -110, 0, -20), "ForearmR": (-40, 0, 0),
                  "Torso": (-8, 25 if heavy else 18, 0), "LegL": (-20, 0, 0), "LegR": (12, 0, 0),
                  "ArmL": (-30, 0, 10)}
        struck = {"ArmR": (-20, 0, 10), "ForearmR": (-10, 0, 0), "Torso": (18, -20, 0),
                  "LegL": (-28, 0, 0), "LegR": (18, 0, 0), "ArmL": (-10, 0, 10)}
        m.clip(clip_name, length_of(clip_name, 0.8), [
            (0.0, rest), (windup, raised), (windup + (1 - windup) * 0.35, struck), (1.0, rest)])
    m.clip(n + "Hit", length_of(n + "Hit", 0.4), [
        (0.0, {"Torso": (0, 0, 0), "Head": (0, 0, 0), "ArmL": (0, 0, 0), "ArmR": (0, 0, 0)}),
        (0.3, {"Torso": (-18, 0, 6), "Head": (-20, 0, 0), "ArmL": (-25, 0, 20), "ArmR": (-25, 0, -20)}),
        (1.0, {"Torso": (0, 0, 0), "Head": (0, 0, 0), "ArmL": (0, 0, 0), "ArmR": (0, 0, 0)}),
    ])
    # Falls backwards: the body turns a quarter about X on its heels and comes
    # to rest on its back, lifted by half its depth.
    m.clip(n + "Dead", length_of(n + "Dead", 1.4), [
        (0.0, {"Root": {"turn": (0, 0, 0), "at": (0, 0, 0)}, "LegL": (0, 0, 0), "LegR": (0, 0, 0),
               "ShinL": (0, 0, 0), "ShinR": (0, 0, 0), "ArmL": (0, 0, 0), "ArmR": (0, 0, 0),
               "Head": (0, 0, 0)}),
        (0.3, {"Root": {"turn": (-15, 0, 0), "at": (0, 0, 0)}, "LegL": (-25, 0, 0), "LegR": (-10, 0, 0),
               "ShinL": (40, 0, 0), "ShinR": (20, 0, 0), "ArmL": (-60, 0, 30), "ArmR": (-60, 0, -30),
               "Head": (20, 0, 0)}),
        (0.75, {"Root": {"turn": (-82, 0, 0), "at": (0, 0.1, 0)}, "LegL": (-10, 0, 5), "LegR": (-4, 0, -5),
                "ShinL": (10, 0, 0), "ShinR": (5, 0, 0), "ArmL": (-150, 0, 40), "ArmR": (-140, 0, -45),
                "Head": (-10, 0, 0)}),
        (1.0, {"Root": {"turn": (-90, 0, 0), "at": (0, 0.12, 0)}, "LegL": (0, 0, 6), "LegR": (0, 0, -6),
               "ShinL": (0, 0, 0), "ShinR": (0, 0, 0), "ArmL": (-160, 0, 45), "ArmR": (-160, 0, -50),
               "Head": (0, 20, 0)}),
    ])
    if swim:
        def swim_pose(phase):
            s = math.sin(2 * math.pi * phase)
            c = math.cos(2 * math.pi * phase)
            return {"Root": {"turn": (80, 0, 0), "at": (0, 0.2, -0.9)},
                    "ArmL": (-180 * (0.5 + 0.5 * s), 0, 20), "ArmR": (-180 * (0.5 - 0.5 * s), 0, -20),
                    "LegL": (15 * c, 0, 0), "LegR": (-15 * c, 0, 0), "Head": (-40, 0, 0)}
        m.clip(n + "Swim", length_of(n + "Swim", 1.2), [(k / 8, swim_pose(k / 8)) for k in range(9)])
    if ride:
        # Seated astride: the hips on a saddle 1.45 m up, rising and falling with the gait.
        def ride_pose(lift):
            return {"Root": {"at": (0, 0.5 + lift, 0)}, "LegL": (-75, 0, 18), "LegR": (-75, 0, -18),
                    "ShinL": (75, 0, 0), "ShinR": (75, 0, 0), "ArmL": (-40, 0, 5), "ArmR": (-40, 0, -5),
                    "ForearmL": (-30, 0, 0), "ForearmR": (-30, 0, 0), "Torso": (8 + 40 * lift, 0, 0)}
        m.clip(n + "Ride", length_of(n + "Ride", 0.6), [(0.0, ride_pose(0)), (0.5, ride_pose(0.06)),
                                                        (1.0, ride_pose(0))])


# --- quadrupeds -------------------------------------------------------------------
#
# Root > Body (the shoulders' height less half the body) > Neck > Head, Tail,
# LegFL > ShinFL, LegFR, LegBL, LegBR (front, back; left is +X).

class Beast:
    def __init__(self, **values):
        self.shoulder = 1.0       # height of the back at the shoulders
        self.length = 1.1         # of the body
        self.width = 0.34
        self.depth = 0.36         # of the body
        self.neck = 0.45
        self.neck_angle = 35      # from upright, leaning forwards
        self.head = (0.18, 0.18, 0.34)
        self.coat = rgb("#9c6b3f")
        self.belly = rgb("#d8c09a")
        self.mane = None
        self.hoof = BLACK
        self.tail = 0.2
        self.tail_colour = None
        self.antlers = None
        self.ears = 0.1
        self.snout = None         # a colour: a narrower muzzle (the wolf's)
        self.saddle = None
        self.__dict__.update(values)


HEAD_DOWN = 10  # degrees of a beast's nose below level


def quadruped(name, beast):
    m = Model(name)
    m.node("Root")
    y = beast.shoulder - beast.depth / 2
    body = Part().block((beast.width, beast.depth, beast.length), beast.coat, top=(1.0, 0.96))
    body.block((beast.width * 0.8, 0.04, beast.length * 0.7), beast.belly, (0, -beast.depth / 2, 0))
    if beast.saddle:
        body.block((beast.width + 0.06, 0.12, 0.5), beast.saddle, (0, beast.depth / 2 + 0.02, 0.05))
        body.block((beast.width + 0.08, 0.02, 0.5), GOLD, (0, beast.depth / 2 - 0.05, 0.05))
        for side in (1, -1):
            body.block((0.02, 0.3, 0.06), LEATHER, (side * (beast.width / 2 + 0.03), beast.depth / 2 - 0.2, 0.1))
    m.node("Body", "Root", (0, y, 0), part=body)
    neck = Part().limb(beast.neck, beast.width * 0.55, beast.width * 0.7, beast.coat, taper=0.75, down=False)
    if beast.mane:
        neck.block((0.05, beast.neck, 0.08), beast.mane, (0, beast.neck / 2, -beast.width * 0.3))
    m.node("Neck", "Body", (0, beast.depth * 0.25, beast.length / 2 - 0.05), turn=(beast.neck_angle, 0, 0),
           part=neck)
    hw, hh, hl = beast.head
    head = Part().block((hw, hh, hl), beast.coat, (0, 0, hl / 2 - 0.05), top=(0.85, 0.9))
    if beast.snout:
        head.block((hw * 0.55, hh * 0.5, hl * 0.5), beast.snout, (0, -hh * 0.2, hl), top=(0.8, 0.9))
        head.block((0.05, 0.04, 0.03), BLACK, (0, -hh * 0.05, hl * 1.25))
    for side in (1, -1):
        head.block((0.025, 0.025, 0.02), BLACK, (side * hw * 0.45, hh * 0.2, hl * 0.55))
        head.prism(0.03, beast.ears, 4, beast.coat, at=(side * hw * 0.35, hh / 2, 0.0), turn=(-10, 0, -side * 20),
                   top_radius=0.005)
        if beast.antlers:
            head.prism(0.015, 0.3, 4, beast.antlers, at=(side * hw * 0.25, hh / 2, 0.02),
                       turn=(-15, 0, -side * 30), top_radius=0.008)
            head.prism(0.012, 0.16, 4, beast.antlers, at=(side * (hw * 0.25 + 0.1), hh / 2 + 0.18, 0.02),
                       turn=(20, 0, -side * 5), top_radius=0.005)
    # The head's node turns back the neck's lean, so that the head looks ahead, its nose a little down.
    m.node("Head", "Neck", (0, beast.neck, 0), turn=(HEAD_DOWN - beast.neck_angle, 0, 0), part=head)
    tail = Part().limb(beast.tail, 0.06 if not beast.tail_colour else 0.1, 0.06 if not beast.tail_colour else 0.1,
                       beast.tail_colour or beast.coat, taper=0.5)
    m.node("Tail", "Body", (0, beast.depth * 0.35, -beast.length / 2), turn=(25, 0, 0), part=tail)
    leg_top = -beast.depth / 2 + 0.06
    upper = (y + leg_top) * 0.5
    for front, end in ((True, "F"), (False, "B")):
        for side, suffix in ((1, "L"), (-1, "R")):
            z = (beast.length / 2 - 0.12) * (1 if front else -1)
            thigh = Part().limb(upper, beast.width * 0.34, beast.width * 0.42, beast.coat, taper=0.7)
            m.node("Leg" + end + suffix, "Body", (side * (beast.width / 2 - 0.06), leg_top, z), part=thigh)
            shin = Part().limb(upper - 0.05, beast.width * 0.2, beast.width * 0.22, beast.coat, taper=0.85)
            shin.block((beast.width * 0.24, 0.06, beast.width * 0.28), beast.hoof, (0, -(upper - 0.05) - 0.02, 0.01))
            m.node("Shin" + end + suffix, "Leg" + end + suffix, (0, -upper, 0), part=shin)
    return m


def quadruped_clips(m, prefix, beast, attack=None, swim=True, walk_swing=18, run_swing=40):
    n = prefix
    head_rest = HEAD_DOWN - beast.neck_angle
    body_y = beast.shoulder - beast.depth / 2
    m.clip(n + "Idle", length_of(n + "Idle", 2.0), [
        (0.0, {"Neck": (beast.neck_angle, 0, 0), "Tail": (25, 0, 0), "Head": (head_rest, 0, 0)}),
        (0.35, {"Neck": (beast.neck_angle + 45, 0, 0), "Tail": (25, 0, 20), "Head": (head_rest + 10, 0, 0)}),
        (0.7, {"Neck": (beast.neck_angle + 45, 0, 0), "Tail": (25, 0, -20), "Head": (head_rest + 10, 0, 0)}),
        (1.0, {"Neck": (beast.neck_angle, 0, 0), "Tail": (25, 0, 0), "Head": (head_rest, 0, 0)}),
    ])

    def gait(swing, gallop, bounce):
        def pose(phase):
            s = math.sin(2 * math.pi * phase)
            diagonal = -s if not gallop else s  # a walk moves the diagonal pairs together
            back = math.sin(2 * math.pi * (phase + (0.15 if gallop else 0.5)))
            return {
                "LegFL": (-swing * s, 0, 0), "LegFR": (-swing * (s if gallop else -s), 0, 0),
                "LegBL": (-swing * (back if gallop else diagonal), 0, 0),
                "LegBR": (-swing * (back if gallop else -diagonal), 0, 0),
                "ShinFL": (-20 * max(0.0, s), 0, 0), "ShinBL": (25 * max(0.0, -s), 0, 0),
                "ShinFR": (-20 * max(0.0, -s), 0, 0), "ShinBR": (25 * max(0.0, s), 0, 0),
                "Body": {"at": (0, body_y + bounce * abs(s), 0), "turn": ((4 * s) if gallop else 0, 0, 0)},
                "Neck": (beast.neck_angle + (8 * s if gallop else 3 * s), 0, 0),
                "Tail": (40 if gallop else 25, 0, 0),
            }
        return [(k / 8, pose(k / 8)) for k in range(9)]

    m.clip(n + "Walk", length_of(n + "Walk", 1.0), gait(walk_swing, False, 0.02))
    m.clip(n + "Run", length_of(n + "Run", 0.6), gait(run_swing, True, 0.08))
    if attack:
        m.clip(attack, length_of(attack, 0.7), [
            (0.0, {"Neck": (beast.neck_angle, 0, 0), "Head": (head_rest, 0, 0), "Body": {"turn": (0, 0, 0)}}),
            (0.45, {"Neck": (beast.neck_angle - 20, 0, 0), "Head": (head_rest - 25, 0, 0),
                    "Body": {"turn": (-8, 0, 0)}}),
            (0.65, {"Neck": (beast.neck_angle + 40, 0, 0), "Head": (head_rest + 20, 0, 0),
                    "Body": {"turn": (6, 0, 0)}}),
            (1.0, {"Neck": (beast.neck_angle, 0, 0), "Head": (head_rest, 0, 0), "Body": {"turn": (0, 0, 0)}}),
        ])
    m.clip(n + "Hit", length_of(n + "Hit", 0.4), [
        (0.0, {"Body": {"turn": (0, 0, 0)}, "Neck": (beast.neck_angle, 0, 0)}),
        (0.3, {"Body": {"turn": (-6, 0, 8)}, "Neck": (beast.neck_angle - 25, 0, 0)}),
        (1.0, {"Body": {"turn": (0, 0, 0)}, "Neck": (beast.neck_angle, 0, 0)}),
    ])
    # Falls onto its side, the legs stretched out.
    side_height = beast.width / 2
    legs_out = {leg: (0, 0, 0) for leg in ("LegFL", "LegFR", "LegBL", "LegBR")}
    m.clip(n + "Dead", length_of(n + "Dead", 1.2), [
        (0.0, {"Root": {"turn": (0, 0, 0), "at": (0, 0, 0)}, **legs_out, "Neck": (beast.neck_angle, 0, 0)}),
        (0.4, {"Root": {"turn": (0, 0, -20), "at": (0, -0.15, 0)}, "LegFL": (-30, 0, 0), "LegFR": (-30, 0, 0),
               "LegBL": (30, 0, 0), "LegBR": (30, 0, 0), "Neck": (beast.neck_angle + 30, 0, 0)}),
        (1.0, {"Root": {"turn": (0, 0, -90), "at": (-body_y, side_height, 0)},
               "LegFL": (-15, 0, 10), "LegFR": (-10, 0, -5), "LegBL": (15, 0, 10), "LegBR": (10, 0, -5),
               "Neck": (beast.neck_angle + 50, 0, 0)}),
    ])
    if swim:
        def paddle(phase):
            s = math.sin(2 * math.pi * phase)
            return {"Root": {"at": (0, -beast.shoulder * 0.55, 0)}, "Neck": (max(5, beast.neck_angle - 20), 0, 0),
                    "LegFL": (-35 * s, 0, 0), "LegFR": (35 * s, 0, 0), "LegBL": (30 * s, 0, 0),
                    "LegBR": (-30 * s, 0, 0)}
        m.clip(n + "Swim", length_of(n + "Swim", 1.2), [(k / 8, paddle(k / 8)) for k in range(9)])


# --- the cast ---------------------------------------------------------------------

# The hero and the allies wear blues and steel; the heroes add gold and a
# bright colour of their own so that they stand out. Enemies wear reds and
# black; villagers and the guide earth tones.
HEROES = {
    "hero_korvan": Look(shirt=rgb("#1f5fd1"), sleeves=rgb("#c9d1db"), trim=GOLD, trousers=rgb("#23324f"),
                        helmet=STEEL, crest=rgb("#f2c230"), cape=rgb("#1d3f9a"), pauldrons=GOLD,
                        weapon="sword", shield=rgb("#2563eb"), shield_boss=GOLD, bulk=1.1),
    "hero_valdor": Look(shirt=rgb("#12a2b8"), trim=GOLD, trousers=rgb("#2a3f4f"), hood=rgb("#0e6e80"),
                        cape=rgb("#0e6e80"), weapon="sword", shield=rgb("#14b8a6"), shield_boss=GOLD,
                        beard=rgb("#6b4a2a"), bulk=1.0),
    "hero_zemrin": Look(shirt=rgb("#6d3fd6"), sleeves=rgb("#e8e0f7"), trim=GOLD, trousers=rgb("#2e2454"),
                        helmet=GOLD, crest=rgb("#f5f5f5"), cape=rgb("#4c1d95"), pauldrons=STEEL,
                        weapon="sword", shield=rgb("#7c3aed"), shield_boss=GOLD, bulk=1.05),
}
SOLDIER = Look(shirt=rgb("#4a6a8f"), sleeves=rgb("#8c96a3"), trim=rgb("#c7ccd3"), trousers=rgb("#39485c"),
               helmet=DARK_STEEL, weapon="sword", shield=rgb("#3d5a80"), shield_boss=STEEL, bulk=1.0)
ENEMY = Look(skin=SKIN_DARK, shirt=rgb("#8f1d1d"), sleeves=rgb("#3a2a26"), trim=BLACK, trousers=rgb("#2a1f1d"),
             boots=BLACK, helmet=rgb("#3b3b3f"), horns=rgb("#e8dcc4"), pauldrons=rgb("#2b2b2e"),
             weapon="axe", blade=rgb("#9aa0a6"), shield=rgb("#6e1414"), shield_boss=BLACK, bulk=1.12)
VILLAGER = Look(shirt=rgb("#a67c52"), trim=rgb("#d9c6a5"), trousers=rgb("#6b5844"), belt=rgb("#4a3b2a"),
                hat=rgb("#c9a86a"), weapon="basket", bulk=0.95)
GUIDE = Look(shirt=rgb("#6f7d4e"), trim=rgb("#c2b48a"), trousers=rgb("#5a4a36"), hood=rgb("#556b2f"),
             cape=rgb("#556b2f"), weapon="staff", beard=rgb("#d8d4cc"), bulk=0.95)

HORSE = Beast(shoulder=1.6, length=1.8, width=0.56, depth=0.62, neck=0.75, neck_angle=38,
              head=(0.24, 0.26, 0.6), coat=rgb("#7b4a26"), belly=rgb("#5e3a1f"), mane=rgb("#221a14"),
              tail=0.75, tail_colour=rgb("#221a14"), ears=0.12, saddle=rgb("#8a1c1c"))
DEER = Beast(shoulder=1.05, length=1.15, width=0.34, depth=0.38, neck=0.5, neck_angle=25,
             head=(0.17, 0.18, 0.32), coat=rgb("#b07a45"), belly=rgb("#efe3cc"), tail=0.16,
             tail_colour=rgb("#f5efe4"), antlers=rgb("#d9c9a3"), ears=0.13)
WOLF = Beast(shoulder=0.8, length=1.0, width=0.3, depth=0.32, neck=0.28, neck_angle=55,
             head=(0.2, 0.19, 0.22), coat=rgb("#7d8289"), belly=rgb("#c9ccd1"), tail=0.45,
             tail_colour=rgb("#5d6168"), ears=0.12, snout=rgb("#9aa0a8"))


def characters():
    models = []
    for name, look in HEROES.items():
        m = humanoid(name, look)
        humanoid_clips(m, "Hero", attacks=(("HeroSlash", 0.25 / length_of("HeroSlash", 0.6), False),
                                           ("HeroHeavySlash", 0.5 / length_of("HeroHeavySlash", 0.9), True)),
                       ride=True)
        models.append(m)
    m = humanoid("soldier", SOLDIER)
    humanoid_clips(m, "Soldier", attacks=(("SoldierAttack", 0.4, False),))
    models.append(m)
    m = humanoid("enemy", ENEMY)
    humanoid_clips(m, "Enemy", attacks=(("EnemyAttack", 0.4 / length_of("EnemyAttack", 0.8), True),))
    models.append(m)
    for name, look, prefix in (("villager", VILLAGER, "Villager"), ("guide", GUIDE, "Guide")):
        m = humanoid(name, look)
        humanoid_clips(m, prefix)
        models.append(m)
    for name, beast, prefix, attack, swim in (("horse", HORSE, "Horse", None, True),
                                             ("deer", DEER, "Deer", None, False),
                                             ("wolf", WOLF, "Wolf", "WolfBite", True)):
        m = quadruped(name, beast)
        quadruped_clips(m, prefix, beast, attack=attack, swim=swim)
        models.append(m)
    return models


# --- props ------------------------------------------------------------------------

def single(name, part):
    m = Model(name)
    m.node(name, part=part)
    return m


def tree_pine():
    p = Part().prism(0.16, 1.4, 6, rgb("#5c3d24"), top_radius=0.12)
    for i, (radius, y, h) in enumerate(((1.6, 1.1, 2.2), (1.25, 2.4, 2.0), (0.85, 3.6, 1.8))):
        p.prism(radius, h, 8, rgb(("#2f6b3a", "#357a40", "#3c8a47")[i]), at=(0, y, 0), top_radius=0.05,
                cap_colour=rgb("#25552e"))
    return single("tree_pine", p)


def tree_oak():
    p = Part().prism(0.25, 2.2, 7, rgb("#6b4a2e"), top_radius=0.18)
    p.ball(1.7, rgb("#4f8a3a"), (0, 3.4, 0), sides=9, squash=(1.0, 0.75, 1.0))
    p.ball(1.1, rgb("#5d9c44"), (0.9, 3.9, 0.4), sides=7)
    p.ball(1.0, rgb("#467d34"), (-0.8, 3.7, -0.5), sides=7)
    return single("tree_oak", p)


# The levels' rocks: their obstacles' extents across (x) and along (z), each
# 1.5 m high.
ROCK_SIZES = [(w, d) for w in (2, 3, 4) for d in (2, 3)]
ROCK_HEIGHT = 1.5


def rock(width, depth, seed):
    """A boulder filling an obstacle's box: "rock_3x2" is 3 m across and 2 m along."""
    p = Part()
    rings = []
    for k, (y, r) in enumerate(((0.0, 0.5), (0.45, 0.52), (0.85, 0.36))):
        rings.append([(width * r * (0.85 + 0.15 * ((i * 7 + k * 3 + seed) % 5) / 4) * math.cos(2 * math.pi * i / 7),
                       ROCK_HEIGHT * y,
                       -depth * r * (0.85 + 0.15 * ((i * 5 + k + seed) % 4) / 3) * math.sin(2 * math.pi * i / 7))
                      for i in range(7)])
    rings.append([(x * 0.4, ROCK_HEIGHT, z * 0.4) for x, _, z in rings[-1]])
    p.solid(rings, rgb("#8a8680"), cap_colour=rgb("#9d9992"))
    p.block((0.3 * width, 0.3, 0.25 * depth), rgb("#6e6a64"), (0.38 * width, 0.15, 0.3 * depth), turn=(0, 30, 0))
    return single(f"rock_{width}x{depth}", p)


def house():
    """6 m by 5 m, walls 3 m high under a roof to 5 m; the door faces +Z."""
    p = Part().block((6.0, 3.0, 5.0), rgb("#d8c7a3"), (0, 1.5, 0))
    p.block((6.1, 0.4, 5.1), rgb("#8a7f70"), (0, 0.2, 0))
    roof = [[(-3.3, 2.95, 2.8), (3.3, 2.95, 2.8), (0.0, 5.0, 2.8)],
            [(-3.3, 2.95, -2.8), (3.3, 2.95, -2.8), (0.0, 5.0, -2.8)]]
    p.solid([roof[1], roof[0]],
            rgb("#9b3b26"), cap_colour=rgb("#c9b48d"))
    for x in (-2.8, 2.8):
        for z in (-2.3, 2.3):
            p.block((0.25, 3.0, 0.25), DARK_WOOD, (x, 1.5, z))
    p.block((1.1, 2.0, 0.08), WOOD, (0, 1.0, 2.52))
    p.block((0.08, 0.08, 0.05), GOLD, (0.35, 1.0, 2.58))
    for x in (-1.9, 1.9):
        p.block((0.9, 0.8, 0.06), rgb("#2d3e50"), (x, 1.8, 2.52))
        p.block((1.05, 0.1, 0.12), DARK_WOOD, (x, 1.35, 2.55))
    p.block((0.6, 1.6, 0.6), rgb("#7a6f66"), (1.6, 4.3, -1.0))
    return single("house", p)


def door():
    """The gate's two wooden leaves, hinged at the posts 3 m apart; DoorOpen swings them in."""
    m = Model("door")
    m.node("Door")
    for side, name in ((1, "LeafL"), (-1, "LeafR")):
        leaf = Part()
        for k in range(4):
            leaf.block((0.34, 2.6, 0.08), rgb(("#8b5a2b", "#7a4e25")[k % 2]), (-side * (0.2 + 0.36 * k), 1.35, 0))
        for y in (0.5, 2.2):
            leaf.block((1.45, 0.14, 0.05), DARK_WOOD, (-side * 0.74, y, 0.06))
        leaf.block((0.12, 0.12, 0.06), DARK_STEEL, (-side * 1.3, 1.3, 0.08))
        m.node(name, "Door", (side * 1.48, 0, 0), part=leaf)
    m.clip("DoorOpen", length_of("DoorOpen", 1.0), [
        (0.0, {"LeafL": (0, 0, 0), "LeafR": (0, 0, 0)}),
        (0.7, {"LeafL": (0, 80, 0), "LeafR": (0, -80, 0)}),
        (1.0, {"LeafL": (0, 90, 0), "LeafR": (0, -90, 0)}),
    ])
    return m


def gate():
    """The frame the door hangs in: two posts 3 m apart, a beam, and a stretch of palisade each side."""
    p = Part()
    for x in (-1.6, 1.6):
        p.block((0.35, 3.4, 0.35), DARK_WOOD, (x, 1.7, 0))
        p.prism(0.2, 0.3, 4, DARK_WOOD, at=(x, 3.4, 0), top_radius=0.01)
    p.block((3.8, 0.35, 0.4), DARK_WOOD, (0, 3.1, 0))
    for side in (1, -1):
        for k in range(5):
            x = side * (1.95 + 0.32 * k)
            p.prism(0.15, 2.6 + 0.2 * (k % 2), 5, WOOD, at=(x, 0, 0))
            p.prism(0.15, 0.3, 5, WOOD, at=(x, 2.6 + 0.2 * (k % 2), 0), top_radius=0.01)
    return single("gate", p)


def torch():
    """A pole with the flame's head at 1.7 m, where the torch's flame sits."""
    m = Model("torch")
    pole = Part().prism(0.05, 1.6, 6, DARK_WOOD, top_radius=0.04)
    pole.prism(0.09, 0.18, 6, DARK_STEEL, at=(0, 1.5, 0), top_radius=0.11)
    m.node("torch", part=pole)
    flame = Part(FLAME).prism(0.1, 0.4, 6, rgb("#ffb02e"), top_radius=0.01)
    flame.prism(0.06, 0.25, 5, rgb("#fff1a8"), at=(0, 0.02, 0), top_radius=0.005)
    m.node("Flame", "torch", (0, 1.68, 0), part=flame)
    return m


def campfire():
    m = Model("campfire")
    p = Part()
    for k in range(8):
        a = 2 * math.pi * k / 8
        p.ball(0.12, rgb("#7d7a75"), (0.55 * math.cos(a), 0.06, 0.55 * math.sin(a)), sides=5)
    for k in range(4):
        p.block((0.1, 0.1, 0.8), rgb(("#5a3a20", "#4a2f1a")[k % 2]), (0, 0.1, 0), turn=(-12, 45 * k, 0))
    m.node("campfire", part=p)
    flame = Part(FLAME).prism(0.28, 0.7, 7, rgb("#ff8a1f"), top_radius=0.02)
    flame.prism(0.16, 0.5, 5, rgb("#ffe38a"), at=(0.03, 0, 0), top_radius=0.01)
    m.node("Flame", "campfire", (0, 0.12, 0), part=flame)
    return m


def wagon():
    """A cart of 2 m by 3.5 m on four wheels, the shaft towards +Z."""
    m = Model("wagon")
    bed = Part().block((2.0, 0.15, 3.0), WOOD, (0, 0.75, -0.2))
    for side in (1, -1):
        bed.block((0.08, 0.5, 3.0), rgb("#8d6337"), (side * 0.96, 1.07, -0.2))
    bed.block((2.0, 0.5, 0.08), rgb("#8d6337"), (0, 1.07, -1.66))
    bed.block((2.0, 0.5, 0.08), rgb("#8d6337"), (0, 1.07, 1.26))
    for side in (1, -1):
        bed.block((0.07, 0.07, 1.2), DARK_WOOD, (side * 0.35, 0.6, 1.8))
    bed.block((0.7, 0.07, 0.07), DARK_WOOD, (0, 0.6, 2.35))
    bed.block((1.8, 0.5, 1.2), rgb("#b89b6a"), (0, 1.05, -0.6), top=(0.85, 0.8))
    m.node("wagon", part=bed)
    for side, end, z in ((1, "F", 0.8), (-1, "F", 0.8), (1, "B", -1.2), (-1, "B", -1.2)):
        wheel = Part().prism(0.45, 0.1, 10, DARK_WOOD, at=(side * 0.05 - 0.05, 0, 0), turn=(0, 0, 90),
                             cap_colour=rgb("#6b4a2e"))
        wheel.prism(0.1, 0.16, 6, DARK_STEEL, at=(side * 0.08 - 0.08, 0, 0), turn=(0, 0, 90))
        m.node("Wheel" + end + ("L" if side > 0 else "R"), "wagon", (side * 1.05, 0.45, z), part=wheel)
    return m


# The river's surface, at a swimmer's shoulders: 0.4 m above the ground, which
# is 1.4 m above the Water object (it stands 1 m under the ground); the river
# is 10 m across and 4 m wide, as its water volume.
WATER_SURFACE = 0.4
WATER_ABOVE_OBJECT = 1.4
RIVER = (10.0, 4.0)


def raft():
    """Logs afloat on the river's surface (the raft's object stands on the ground)."""
    p = Part()
    for k in range(6):
        p.prism(0.14, 2.6, 7, rgb(("#9a6b3c", "#86592f")[k % 2]), at=(-0.75 + 0.3 * k, WATER_SURFACE, -1.3),
                turn=(90, 0, 0))
    for z in (-0.9, 0.9):
        p.block((1.9, 0.06, 0.14), DARK_WOOD, (0, WATER_SURFACE + 0.16, z))
    return single("raft", p)


def water():
    """The river's surface with a shallow body under it, where the Water object puts it."""
    p = Part(WATER).block((RIVER[0], 0.3, RIVER[1]), rgb("#2f78b8"), (0, WATER_ABOVE_OBJECT - 0.15, 0),
                          cap_colour=rgb("#3f8fd4"))
    return single("water", p)


def banner():
    m = Model("banner")
    pole = Part().prism(0.05, 3.2, 6, DARK_WOOD)
    pole.ball(0.08, GOLD, (0, 3.25, 0), sides=6)
    pole.block((1.0, 0.05, 0.05), DARK_WOOD, (0.5, 3.0, 0))
    m.node("banner", part=pole)
    cloth = Part().block((0.9, 1.4, 0.03), rgb("#1f5fd1"), (0, -0.7, 0), top=(1, 1))
    cloth.prism(0.45, 0.03, 3, rgb("#1f5fd1"), at=(0, -1.4, -0.015), turn=(90, 0, 180), squash=(1.0, 0.6))
    cloth.block((0.3, 0.3, 0.05), GOLD, (0, -0.6, 0), turn=(0, 0, 45))
    m.node("Cloth", "banner", (0.5, 2.98, 0), part=cloth)
    return m


def bow(name, wood, string_colour, grip, tips):
    """A bow held upright, its grip at the origin, the string towards -Z."""
    p = Part()
    limbs = 7
    points = []
    for k in range(limbs + 1):
        t = -1 + 2 * k / limbs
        points.append((0.0, 0.6 * t, 0.16 * (1 - t * t)))
    for a, b in zip(points, points[1:]):
        mid = tuple((x + y) / 2 for x, y in zip(a, b))
        length = math.dist(a, b)
        angle = math.degrees(math.atan2(b[2] - a[2], b[1] - a[1]))
        p.block((0.04, length + 0.01, 0.035), wood, mid, turn=(angle, 0, 0))
    p.block((0.008, 1.2, 0.008), string_colour, (0, 0, 0))
    p.block((0.055, 0.16, 0.05), grip, (0, 0, 0.16))
    for end in (-1, 1):
        p.block((0.05, 0.06, 0.04), tips, (0, 0.6 * end, 0.0))
    return single(name, p)


# The shop's swords: (blade colour, guard and pommel, grip, blade length,
# width), from the plain first to the ninth.
SWORDS = [
    (STEEL, DARK_STEEL, LEATHER, 0.75, 0.06),
    (rgb("#c9d2dc"), rgb("#8a6a3a"), rgb("#3b2a1c"), 0.8, 0.065),
    (rgb("#d6dde6"), GOLD, rgb("#5a1d1d"), 0.85, 0.07),
    (rgb("#9fb6cf"), rgb("#2f4a6b"), BLACK, 0.9, 0.07),
    (rgb("#e8ecf1"), GOLD, rgb("#1d3f9a"), 0.95, 0.075),
    (rgb("#7fd3e8"), rgb("#e0f4fa"), rgb("#1e4d5c"), 0.9, 0.08),
    (rgb("#e85d3a"), BLACK, rgb("#3a1a12"), 0.95, 0.08),
    (rgb("#9d7be0"), GOLD, rgb("#2e1a5c"), 1.0, 0.085),
    (rgb("#ffd84a"), rgb("#fff4c2"), rgb("#5c3a00"), 1.05, 0.09),
]
# The shop's shields: (face, boss and rim, radius, sides).
SHIELDS = [
    (rgb("#7a5230"), DARK_STEEL, 0.28, 8),
    (rgb("#3d5a80"), STEEL, 0.3, 10),
    (rgb("#8f1d1d"), GOLD, 0.32, 10),
    (rgb("#2f6b3a"), STEEL, 0.34, 12),
    (rgb("#1f5fd1"), GOLD, 0.36, 12),
    (rgb("#6d3fd6"), rgb("#e8e0f7"), 0.36, 6),
    (rgb("#e6b631"), rgb("#fff4c2"), 0.38, 12),
]


def gear():
    models = []
    for i, (blade, guard, grip, length, width) in enumerate(SWORDS, 1):
        models.append(single(f"sword{i}", sword_part(Part(), blade, guard, grip, length, width)))
    for i, (face, boss, radius, sides) in enumerate(SHIELDS, 1):
        models.append(single(f"shield{i}", shield_part(Part(), face, boss, radius, sides)))
    models.append(bow("bow1", rgb("#8b5a2b"), WHITE, LEATHER, DARK_WOOD))
    models.append(bow("bow2", rgb("#3a2a4f"), GOLD, rgb("#7c3aed"), GOLD))
    arrow = Part().block((0.014, 0.014, 0.72), rgb("#c8a165"), (0, 0, 0))
    arrow.prism(0.025, 0.08, 4, DARK_STEEL, at=(0, 0, 0.36), turn=(90, 0, 0), top_radius=0.002)
    for angle in (0, 120, 240):
        arrow.block((0.004, 0.05, 0.12), rgb("#d63b2f"), (0, 0, -0.3), turn=(0, 0, angle))
    models.append(single("arrow", arrow))
    return models


def every_model():
    rocks = [rock(w, d, seed) for seed, (w, d) in enumerate(ROCK_SIZES)]
    return characters() + [tree_pine(), tree_oak()] + rocks + [house(), door(), gate(), torch(), campfire(),
                                                               wagon(), raft(), water(), banner()] + gear()


def main(argv):
    check = "--check" in argv
    OUT.mkdir(parents=True, exist_ok=True)
    differ = []
    names = set()
    for model in every_model():
        names.add(model.name + ".glb")
        data = model.glb()
        path = OUT / (model.name + ".glb")
        if check:
            if not path.exists() or path.read_bytes() != data:
                differ.append(str(path))
        else:
            path.write_bytes(data)
    stale = sorted(str(p) for p in OUT.glob("*.glb") if p.name not in names)
    if check:
        for path in differ + stale:
            print(f"make_models: {path} is not what the tool writes", file=sys.stderr)
        return 1 if differ or stale else 0
    for path in stale:
        pathlib.Path(path).unlink()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
