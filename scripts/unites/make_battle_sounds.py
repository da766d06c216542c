#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the battle's short sound clips into content/Sounds/Battle/ (22050 Hz mono WAV).

    python3 scripts/unites/make_battle_sounds.py        (from the repository root)
"""
import math
import os
import random
import struct
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "Sounds", "Battle")
RATE = 22050


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = 0.8 / peak
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def envelope(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)


def clip(seconds, voice):
    return [voice(i / RATE) for i in range(int(seconds * RATE))]


def lowpass(samples, amount):
    out, last = [], 0.0
    for s in samples:
        last += amount * (s - last)
        out.append(last)
    return out


def main():
    rnd = random.Random(7)
    noise = lambda: rnd.uniform(-1, 1)  # noqa: E731
    # A blade striking: a noise burst and a metallic ring.
    write("Sword", clip(0.45, lambda t: envelope(t, 0.002, 0.03) * noise() * 0.7 +
                        envelope(t, 0.002, 0.12) * (math.sin(2 * math.pi * 1870 * t) + 0.6 * math.sin(2 * math.pi * 2630 * t)) * 0.35))
    # A heavy blunt blow: low thump.
    write("Club", lowpass(clip(0.4, lambda t: envelope(t, 0.003, 0.06) * (noise() * 0.6 + math.sin(2 * math.pi * (90 - 60 * t) * t))), 0.25))
    # A bowstring and the arrow leaving.
    write("Bow", clip(0.5, lambda t: envelope(t, 0.001, 0.09) * math.sin(2 * math.pi * (220 + 40 * math.exp(-t * 30)) * t) * 0.8 +
                      envelope(t, 0.02, 0.12) * noise() * 0.15))
    # A spell: a rising shimmer with a breath of noise.
    write("Spell", clip(0.9, lambda t: envelope(t, 0.15, 0.35) * (math.sin(2 * math.pi * (330 + 500 * t) * t) * 0.4 +
                                                                   math.sin(2 * math.pi * (495 + 700 * t) * t) * 0.25 + noise() * 0.12)))
    # Healing: a soft chord of bells.
    write("Heal", clip(1.0, lambda t: envelope(t, 0.01, 0.35) * sum(math.sin(2 * math.pi * f * t) for f in (523, 659, 784)) * 0.3))
    # A hit taken: a short dull smack.
    write("Hit", lowpass(clip(0.25, lambda t: envelope(t, 0.001, 0.035) * noise()), 0.35))
    # A death: a falling groan and a thud.
    write("Death", lowpass(clip(0.9, lambda t: envelope(t, 0.03, 0.3) * math.sin(2 * math.pi * (180 - 110 * t) * t) * 0.7 +
                                (envelope(t - 0.6, 0.002, 0.05) * noise() if t > 0.6 else 0.0)), 0.4))
    print("battle sounds written")


if __name__ == "__main__":
    main()
