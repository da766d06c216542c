#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the map figures of the heroes of the clans, of the undead and of the realm's captains from
their races' battle figures.

    python3 scripts/unites/make_hero_figures.py        (from the repository root)

A hero's map figure is the knight's map frame (content/Prefabs/Heroes/Knight.xml: the path and its
markers, the run sound, the contact sphere, the selection ring, the body that takes taps, the
navigation agent, the vision of a computer player's hero and the light that clears the fog) around the posed parts (LegL, LegR, Body with
ArmL and ArmR, Head) of a battle figure written by make_unites.py, with the knight's banner pole
in the figure's back, whose "Flag" the game paints in the owner's colour. The battle figure's
attack trails and spell glows stay behind.

Outputs content/Prefabs/Heroes/<Name>.xml for every entry of HEROES. Hand edits are lost on the
next run: change this script or the battle figures instead.
"""
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# Map figure name, battle figure it is made of, what it shows.
HEROES = [
    ("HordeWarlord", "Prefabs/Unites/Horde/Figures/Warlord", "A warlord of the clans with two axes"),
    ("HordeShaman", "Prefabs/Unites/Horde/Figures/TrollShaman", "A troll shaman of the clans with a staff"),
    ("UnholyNecromancer", "Prefabs/Unites/Unholy/Figures/Necromancer", "A necromancer of the undead in a hooded robe"),
    ("HumanCaptain", "Prefabs/Unites/Human/Figures/Sergeant", "A captain of the realm's soldiers in mail and helm"),
]
LEFT_BEHIND = ("Trail", "HandEffect")  # battle-only parts of a battle figure


def read(path):
    with open(os.path.join(CONTENT, path + ".xml"), encoding="utf-8") as f:
        return f.read().split("\n")


def block(lines, start):
    """The end (exclusive) of the object opened on lines[start], closed at the same indentation."""
    opening = lines[start]
    if opening.rstrip().endswith("</Object>") or opening.rstrip().endswith("/>"):
        return start + 1
    indent = len(opening) - len(opening.lstrip())
    for i in range(start + 1, len(lines)):
        line = lines[i]
        if line.strip() == "</Object>" and len(line) - len(line.lstrip()) == indent:
            return i + 1
    raise ValueError("unclosed object: " + opening.strip())


def find(lines, name, indent=None):
    for i, line in enumerate(lines):
        if line.lstrip().startswith('<Object name="%s"' % name):
            if indent is None or len(line) - len(line.lstrip()) == indent:
                return i
    raise ValueError("no object " + name)


def figure(name, source, what):
    knight = read("Prefabs/Heroes/Knight")
    root = find(knight, "Knight")
    shadow = find(knight, "Shadow", 4)
    frame = [line.replace("Prefabs/Heroes/Knight", "Prefabs/Heroes/" + name) for line in knight[root + 1:shadow]]
    pole_start = find(knight, "BannerPole")
    banner = knight[pole_start:block(knight, pole_start)]
    vision = find(knight, "Vision", 4)
    tail = knight[vision - 2:vision + 1]  # what the hero sees for a computer player, with its comment
    light = find(knight, "FogLight", 4)
    tail += knight[light - 1:light + 1]  # its comment and the light
    command = find(knight, "Leadership", 4)
    tail += knight[command - 1:block(knight, command)]  # the hero's command (Commander effects), with its comment
    rest = find(knight, "Rest", 4)
    tail += knight[rest - 1:block(knight, rest)]  # the night's rest of its squad (a Heal effect), with its comment

    parts = read(source)
    first = find(parts, "LegL", 4)
    last = block(parts, find(parts, "Head", 4))
    body = parts[first:last]
    for part in LEFT_BEHIND:
        while any(l.lstrip().startswith('<Object name="%s"' % part) for l in body):
            start = find(body, part)
            del body[start:block(body, start)]
    # The banner pole stands in the figure's back, in the body so that it falls with it.
    body_start = find(body, "Body", 4)
    body_end = block(body, body_start)
    body[body_end - 1:body_end - 1] = banner
    for line in body:
        if 'id="' in line:
            raise ValueError(name + ": a part with an id is left: " + line.strip())

    lines = ["<Template>",
             "  <!-- %s, as a hero on the map, facing +z. The Animator poses LegL, LegR," % what,
             "       ArmL, ArmR, Body and Head; the game recolours everything under \"Flag\" to the owner's",
             "       colour. Made by scripts/unites/make_hero_figures.py from %s. -->" % source,
             '  <Object name="%s" layer="0">' % name]
    lines += frame + body + tail + ["  </Object>", "</Template>", ""]
    return "\n".join(lines)


def main():
    for name, source, what in HEROES:
        path = os.path.join(CONTENT, "Prefabs", "Heroes", name + ".xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(figure(name, source, what))
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
