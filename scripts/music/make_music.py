#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Composes and synthesises the game's background tracks into content/Music/ (Ogg Vorbis, mono).

    python3 scripts/music/make_music.py          (from the repository root; needs oggenc, Debian's vorbis-tools)

Each track is written as a loop: every note that rings past the end of the track goes on at its
start, so the last sample runs straight into the first and the loop has no click. The tracks are
levelled to the same loudness, a soft limiter keeping the peaks below full scale.
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "Music")
RATE = 32000
QUALITY = "1"  # oggenc quality: small files, clean enough for soft synthesised timbres
TARGET_RMS = 0.2  # about -14 dBFS before the limiter


def freq(note):
    """MIDI note number to Hz."""
    return 440.0 * 2 ** ((note - 69) / 12.0)


class Track:
    def __init__(self, bpm, bars, beats_per_bar=4):
        self.beat = 60.0 / bpm
        self.length = int(round(bars * beats_per_bar * self.beat * RATE))
        self.samples = [0.0] * self.length

    def add(self, start_beat, seconds, voice):
        """Adds voice(t) for t in [0, seconds) at the beat, wrapping past the end to the start."""
        start = int(round(start_beat * self.beat * RATE))
        count = int(seconds * RATE)
        n = self.length
        buf = self.samples
        for i in range(count):
            buf[(start + i) % n] += voice(i / RATE)


# Voices: each returns a function of time in seconds.
def pluck(note, gain=0.3, decay=0.6):
    f = freq(note)
    w = 2 * math.pi * f
    return lambda t: gain * math.exp(-t / decay) * min(1.0, t / 0.004) * (
        math.sin(w * t) + 0.45 * math.sin(2 * w * t) * math.exp(-t / (decay * 0.4)) + 0.2 * math.sin(3 * w * t) * math.exp(-t / (decay * 0.25)))


def pad(note, seconds, gain=0.12):
    f = freq(note)
    w1, w2 = 2 * math.pi * f * 0.998, 2 * math.pi * f * 1.003
    attack = min(0.6, seconds / 3)

    def voice(t):
        env = min(1.0, t / attack) * min(1.0, max(0.0, seconds - t) / attack)
        return gain * env * (math.sin(w1 * t) + math.sin(w2 * t) + 0.3 * math.sin(2 * w1 * t) + 0.12 * math.sin(3 * w2 * t))
    return voice


def lead(note, seconds, gain=0.22, vibrato=5.0, bright=0.35):
    f = freq(note)

    def voice(t):
        env = min(1.0, t / 0.04) * min(1.0, max(0.0, seconds - t) / 0.08)
        phase = 2 * math.pi * f * t + 0.02 * f / vibrato * math.sin(2 * math.pi * vibrato * t) * min(1.0, t / 0.3)
        return gain * env * (math.sin(phase) + bright * math.sin(2 * phase) + bright * 0.4 * math.sin(3 * phase))
    return voice


def brass(note, seconds, gain=0.18):
    f = freq(note)

    def voice(t):
        env = min(1.0, t / 0.06) * min(1.0, max(0.0, seconds - t) / 0.1)
        phase = 2 * math.pi * f * t
        bright = 0.5 + 0.4 * min(1.0, t / 0.15)
        return gain * env * sum((bright ** (k - 1)) * math.sin(k * phase) / k for k in range(1, 6))
    return voice


def bass(note, seconds, gain=0.3):
    f = freq(note)

    def voice(t):
        env = min(1.0, t / 0.01) * math.exp(-t / 1.2) * min(1.0, max(0.0, seconds - t) / 0.05)
        return gain * env * (math.sin(2 * math.pi * f * t) + 0.25 * math.sin(4 * math.pi * f * t))
    return voice


def drum(rnd, pitch=90.0, gain=0.5, decay=0.18, noise=0.3):
    noise_table = [rnd.uniform(-1, 1) for _ in range(int(0.5 * RATE))]

    def voice(t):
        f = pitch * (1 + 1.5 * math.exp(-t / 0.03))
        body = math.sin(2 * math.pi * f * t) * math.exp(-t / decay)
        hiss = noise_table[int(t * RATE) % len(noise_table)] * math.exp(-t / (decay * 0.3)) * noise
        return gain * (body + hiss)
    return voice


def shaker(rnd, gain=0.06):
    noise_table = [rnd.uniform(-1, 1) for _ in range(int(0.1 * RATE))]
    last = [0.0]

    def voice(t):
        s = noise_table[int(t * RATE) % len(noise_table)]
        last[0] = s - last[0] * 0.3  # leans to the highs
        return gain * last[0] * math.exp(-t / 0.03)
    return voice


def chord_notes(root, minor):
    return [root, root + (3 if minor else 4), root + 7]


def start_menu():
    """Stately and calm, D minor, 72 beats a minute: a pad, a harp and a horn tune."""
    track = Track(bpm=72, bars=12)
    # D minor, B flat, F, C, D minor, G minor, A, D minor ... over twelve bars.
    chords = [(50, True), (46, False), (53, False), (48, False), (50, True), (55, True),
              (45, False), (50, True), (46, False), (48, False), (45, False), (50, True)]
    for bar, (root, minor) in enumerate(chords):
        for n in chord_notes(root, minor):
            track.add(bar * 4, 4 * track.beat + 0.6, pad(n + 12, 4 * track.beat + 0.6))
        track.add(bar * 4, 4 * track.beat, bass(root - 12, 4 * track.beat))
        arp = chord_notes(root + 24, minor) + [root + 36]
        for step in range(8):
            track.add(bar * 4 + step * 0.5, 1.6, pluck(arp[(step * 3) % 4] if step % 2 else arp[step % 4], gain=0.16, decay=0.8))
    tune = [(0, 74, 2), (2, 72, 1), (3, 70, 1), (4, 69, 3), (7, 65, 1), (8, 69, 2), (10, 67, 2),
            (12, 67, 3), (15, 69, 1), (16, 74, 2), (18, 77, 2), (20, 79, 3), (23, 77, 1),
            (24, 76, 4), (28, 73, 2), (30, 74, 2), (32, 70, 2), (34, 72, 2), (36, 74, 2), (38, 76, 2),
            (40, 73, 4), (44, 74, 4)]
    for beat, note, length in tune:
        track.add(beat, length * track.beat + 0.1, brass(note - 12, length * track.beat + 0.1, gain=0.17))
    return track


def map_theme(rnd):
    """On the road, G major, 104 beats a minute: lute, flute and a soft drum."""
    track = Track(bpm=104, bars=16)
    progression = [(55, False), (52, True), (48, False), (50, False)] * 4
    for bar, (root, minor) in enumerate(progression):
        notes = chord_notes(root, minor)
        track.add(bar * 4, 4 * track.beat, bass(root - 12, 2 * track.beat))
        track.add(bar * 4 + 2, 2 * track.beat, bass(root - 5, 2 * track.beat, gain=0.22))
        pattern = [0, 1, 2, 1, 0, 2, 1, 2]
        for step, k in enumerate(pattern):
            octave = 12 if step % 4 == 2 else 0
            track.add(bar * 4 + step * 0.5, 1.2, pluck(notes[k] + 12 + octave, gain=0.15, decay=0.45))
        track.add(bar * 4, 0.6, drum(rnd, pitch=70, gain=0.35, decay=0.16, noise=0.15))
        track.add(bar * 4 + 2.5, 0.6, drum(rnd, pitch=70, gain=0.25, decay=0.14, noise=0.15))
        for off in range(8):
            track.add(bar * 4 + off * 0.5 + 0.25, 0.12, shaker(rnd, gain=0.05 if off % 2 else 0.035))
        for n in notes:
            track.add(bar * 4, 4 * track.beat + 0.3, pad(n + 12, 4 * track.beat + 0.3, gain=0.05))
    tune = [(0, 79, 1), (1, 78, 0.5), (1.5, 76, 0.5), (2, 74, 2), (4, 71, 1.5), (5.5, 72, 0.5), (6, 74, 2),
            (8, 72, 1), (9, 71, 1), (10, 69, 2), (12, 74, 3), (15, 72, 1),
            (16, 71, 1), (17, 72, 1), (18, 74, 1), (19, 76, 1), (20, 79, 2), (22, 76, 2),
            (24, 76, 1), (25, 74, 1), (26, 72, 2), (28, 74, 2), (30, 66, 2),
            (32, 67, 2), (34, 71, 2), (36, 74, 3), (39, 76, 1), (40, 72, 2), (42, 69, 2), (44, 74, 4),
            (48, 79, 1.5), (49.5, 78, 0.5), (50, 76, 2), (52, 71, 2), (54, 72, 2), (56, 76, 2), (58, 74, 1),
            (59, 72, 1), (60, 74, 2), (62, 67, 2)]
    for beat, note, length in tune:
        track.add(beat, length * track.beat + 0.05, lead(note, length * track.beat + 0.05, gain=0.16, bright=0.2))
    return track


def battle_theme(rnd):
    """A clash, A minor, 138 beats a minute: war drums, a driving low string and brass calls."""
    track = Track(bpm=138, bars=16)
    progression = [(45, True), (45, True), (41, False), (43, False)] * 4
    for bar, (root, minor) in enumerate(progression):
        for eighth in range(8):
            track.add(bar * 4 + eighth * 0.5, 0.5 * track.beat, bass(root - 12 + (12 if eighth in (3, 7) else 0), 0.5 * track.beat, gain=0.26))
        for beat, pitch, gain in [(0, 60, 0.55), (1, 95, 0.3), (1.5, 95, 0.25), (2, 60, 0.5), (3, 95, 0.3), (3.5, 120, 0.3)]:
            track.add(bar * 4 + beat, 0.5, drum(rnd, pitch=pitch, gain=gain, decay=0.15, noise=0.35))
        for n in chord_notes(root, minor):
            track.add(bar * 4, 4 * track.beat + 0.2, pad(n + 12, 4 * track.beat + 0.2, gain=0.06))
    calls = [(0, 69, 1.5), (1.5, 72, 0.5), (2, 76, 2), (4, 74, 1), (5, 72, 1), (6, 71, 2),
             (8, 69, 1.5), (9.5, 71, 0.5), (10, 72, 2), (12, 71, 1), (13, 67, 1), (14, 71, 2)]
    for repeat in (0, 32):
        for beat, note, length in calls:
            track.add(repeat + beat + (16 if repeat else 0) * 0, length * track.beat, brass(note, length * track.beat, gain=0.16))
    answer = [(16, 76, 1), (17, 76, 1), (18, 77, 2), (20, 76, 1), (21, 74, 1), (22, 72, 2),
              (24, 74, 1), (25, 72, 1), (26, 71, 2), (28, 68, 4)]
    for shift in (0, 32):
        for beat, note, length in answer:
            track.add(beat + shift, length * track.beat, brass(note - 12, length * track.beat, gain=0.15))
    return track


def level(samples):
    """Brings the track to TARGET_RMS and rounds off the peaks with a soft limiter."""
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) or 1e-6
    gain = TARGET_RMS / rms
    return [math.tanh(s * gain * 1.1) / 1.1 for s in samples]


def write(name, track, encoder):
    samples = level(track.samples)
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        wav = os.path.join(scratch, name + ".wav")
        with wave.open(wav, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
        target = os.path.join(OUT, name + ".ogg")
        subprocess.run([encoder, "--quiet", "-q", QUALITY, "--title", name, "--artist", "Banneret",
                        "-o", target, wav], check=True)
    print("%s: %.1f s, %d KiB" % (target, track.length / RATE, os.path.getsize(target) // 1024))


def main():
    encoder = shutil.which("oggenc")
    if not encoder:
        sys.exit("make_music.py: oggenc is missing (apt-get install vorbis-tools)")
    rnd = random.Random(11)
    write("StartMenu", start_menu(), encoder)
    write("Map", map_theme(rnd), encoder)
    write("Battle", battle_theme(rnd), encoder)


if __name__ == "__main__":
    main()
