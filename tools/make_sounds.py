#!/usr/bin/env python3
"""Synthesises the game's small sound files into content/sounds/: the menu
music loop, the levels' ambience loop, the button click (the clip the
buttons' own sounds name), the sword swing, the hit and the footstep.
Each is brought to the same loudness (LOUDNESS, the root mean square of its
loudest 50 ms), so that none stands out of the mix; the window sets their
balance by volume.
Mono, 16-bit, 22050 Hz. Deterministic (a fixed noise seed), so the output is
committed; run from the project root after changing a sound."""

import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
OUT = Path("content/sounds")
LOUDNESS = 0.2
WINDOW = int(0.05 * RATE)


def loudness(samples):
    """The root mean square of the loudest 50 ms (the whole, when shorter)."""
    squares = [s * s for s in samples]
    width = min(WINDOW, len(squares))
    total = best = sum(squares[:width])
    for i in range(width, len(squares)):
        total += squares[i] - squares[i - width]
        best = max(best, total)
    return math.sqrt(best / width)


def levelled(samples):
    gain = LOUDNESS / loudness(samples)
    return [s * gain for s in samples]


def write(name, samples):
    samples = levelled(samples)
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / f"{name}.wav"), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def envelope(i, n, attack=0.005, release=0.3):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE)) if release > 0 else 1.0
    return a * r


def tone(freq, seconds, volume=0.5, release=0.3):
    n = int(seconds * RATE)
    return [volume * envelope(i, n, release=release) * math.sin(2 * math.pi * freq * i / RATE) for i in range(n)]


def menu_music():
    # Two bars of a slow arpeggio in A minor over a held bass; the loop ends where it began.
    notes = [220.0, 261.63, 329.63, 440.0, 329.63, 261.63, 196.0, 246.94]
    beat = 0.5
    out = [0.0] * int(len(notes) * beat * RATE)
    for k, freq in enumerate(notes):
        start = int(k * beat * RATE)
        for i, s in enumerate(tone(freq, beat, 0.3, release=0.4)):
            out[start + i] += s
    for i in range(len(out)):
        bass = 110.0 if i < len(out) // 2 else 98.0
        out[i] += 0.15 * math.sin(2 * math.pi * bass * i / RATE)
    return out


def click():
    n = int(0.04 * RATE)
    return [0.6 * (1 - i / n) ** 3 * math.sin(2 * math.pi * 1800 * i / RATE) for i in range(n)]


def noise_sweep(seconds, start_cut, end_cut, volume, rng):
    # Noise through a one-pole low-pass whose cut-off moves from start to end.
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        cut = start_cut + (end_cut - start_cut) * i / n
        alpha = 1 - math.exp(-2 * math.pi * cut / RATE)
        y += alpha * (rng.uniform(-1, 1) - y)
        out.append(volume * y * math.sin(math.pi * i / n))
    return out


def hit(rng):
    n = int(0.18 * RATE)
    thud = [0.8 * (1 - i / n) ** 2 * math.sin(2 * math.pi * (140 - 60 * i / n) * i / RATE) for i in range(n)]
    crack = noise_sweep(0.05, 4000, 800, 0.6, rng) + [0.0] * (n - int(0.05 * RATE))
    return [a + b for a, b in zip(thud, crack)]


def footstep(rng):
    n = int(0.09 * RATE)
    return [s * (1 - i / n) ** 2 for i, s in enumerate(noise_sweep(0.09, 600, 200, 1.6, rng))]


def level_ambience(rng):
    """Eight seconds of wind over a low open fifth, with a bird now and then;
    the loop ends where it began."""
    seconds = 8.0
    n = int(seconds * RATE)
    out, y, z = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        # Wind: noise through two low-passes, swelling twice a loop.
        y += 0.02 * (rng.uniform(-1, 1) - y)
        z += 0.05 * (y - z)
        swell = 0.6 + 0.4 * math.sin(2 * math.pi * 2 * t / seconds) ** 2
        drone = 0.25 * math.sin(2 * math.pi * 73.42 * t) + 0.18 * math.sin(2 * math.pi * 110.0 * t)
        out.append(6.0 * z * swell + drone * (0.8 + 0.2 * math.sin(2 * math.pi * t / seconds)))
    for start in (1.3, 1.55, 4.9, 6.2, 6.4):
        chirp = int(0.09 * RATE)
        at = int(start * RATE)
        for i in range(chirp):
            f = 2600 + 900 * math.sin(math.pi * i / chirp)
            out[at + i] += 0.12 * math.sin(math.pi * i / chirp) * math.sin(2 * math.pi * f * i / RATE)
    return out


def main():
    rng = random.Random(7)
    write("menu_music", menu_music())
    write("button_click", click())
    write("sword_swing", noise_sweep(0.25, 500, 3500, 1.2, rng))
    write("hit", hit(rng))
    write("footstep", footstep(rng))
    write("level_ambience", level_ambience(rng))


if __name__ == "__main__":
    main()
