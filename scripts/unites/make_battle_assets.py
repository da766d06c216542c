#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the battle's effect templates (markers, grid square, projectiles, spells) and its icons.

    python3 scripts/unites/make_battle_assets.py        (from the repository root)
"""
import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def write(rel, text):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def ring(name, radius, count, color, thick=0.12, y=0.0, layer=2):
    parts = []
    seg = 2 * math.pi * radius / count * 1.08
    for i in range(count):
        a = 2 * math.pi * i / count
        x, z = radius * math.cos(a), radius * math.sin(a)
        parts.append('    <Object name="%s%d" position="%.3f %.3f %.3f" rotation="0 %.1f 0" layer="%d"><MeshRenderer Shape="Box" Size="%.3f 0.04 %.3f" Material="%s"/></Object>'
                     % (name, i + 1, x, y, z, -math.degrees(a), layer, thick, seg, color))
    return parts


def template(name, comment, body, root_extra=""):
    return "<Template>\n  <!-- %s -->\n  <Object name=\"%s\" layer=\"2\"%s>\n%s\n  </Object>\n</Template>\n" % (
        comment, name, root_extra, "\n".join(body))


def markers():
    aim = ring("Ring", 0.75, 16, "#ff4a32e0") + [
        '    <Rotation YSpeed="60"/>',
    ] + ['    <Object name="Arrow%d" position="%.3f 0.02 %.3f" rotation="0 %.1f 0" layer="2"><MeshRenderer Shape="Cone" Size="0.22 0.04 0" Segments="3" Material="#ff4a32"/></Object>'
         % (i + 1, 0.95 * math.cos(i * math.pi / 2), 0.95 * math.sin(i * math.pi / 2), -90 * i) for i in range(4)]
    write("Prefabs/Effects/TargetEffect1/TargetEffect1.xml",
          template("TargetEffect1", "Aim marker: a turning red ring under a unit the acting unit may choose.", aim))
    turn = ring("Ring", 0.8, 18, "#ffd23ce0") + ring("Inner", 0.6, 14, "#fff2a0a0", thick=0.06) + [
        '    <Rotation YSpeed="-40"/>',
        '    <Object name="Glow" position="0 0.01 0" layer="2"><MeshRenderer Shape="Cylinder" Size="1.5 0.02 0" Segments="20" Material="#ffd23c40"/></Object>',
    ]
    write("Prefabs/Effects/TargetEffect1/TargetEffect2.xml",
          template("TargetEffect2", "Turn marker: a golden ring under the human player's acting unit.", turn))
    acting = ring("Ring", 0.8, 18, "#e8eef8c0") + ['    <Rotation YSpeed="-40"/>']
    write("Prefabs/Effects/TargetEffect1/ActingEffect.xml",
          template("ActingEffect", "Under a computer-controlled unit while it acts: a turning silver ring.", acting))
    sq = []
    for i, (x, z, sx, sz) in enumerate(((0, 1.1, 2.3, 0.06), (0, -1.1, 2.3, 0.06), (1.1, 0, 0.06, 2.3), (-1.1, 0, 0.06, 2.3))):
        sq.append('    <Object name="Edge%d" position="%.2f 0 %.2f" layer="2"><MeshRenderer Shape="Box" Size="%.2f 0.02 %.2f" Material="#f4f1e8b0"/></Object>' % (i + 1, x, z, sx, sz))
    sq.append('    <Object name="Fill" layer="2"><MeshRenderer Shape="Box" Size="2.2 0.01 2.2" Material="#f4f1e820"/></Object>')
    write("Prefabs/Effects/square1.xml", template("square1", "Grid square of a battle cell.", sq))
    lvl = ['    <SpellEffectMotion GrowTime="0.4" StartScale="0.1" RiseSpeed="0.6" SpinSpeed="120"/>',
           '    <Object name="Column" position="0 1.2 0" layer="2"><MeshRenderer Shape="Cylinder" Size="1.2 2.4 0" Segments="12" Material="#ffe06060"/></Object>'] + \
          ["    " + p.strip() for p in ring("Spark", 0.7, 8, "#fff2a0", thick=0.1, y=0.5)]
    write("Prefabs/Effects/NewLevel/NewLvlEffect2.xml", template("NewLvlEffect2", "A golden column over a unit that gained a level.", lvl))


def projectiles():
    arrow = ['    <Arrow Speed="18"/>',
             '    <Object name="Shaft" layer="2"><MeshRenderer Shape="Box" Size="0.04 0.04 0.8" Material="#d8b070"/></Object>',
             '    <Object name="Head" position="0 0 0.45" rotation="90 0 0" layer="2"><MeshRenderer Shape="Cone" Size="0.1 0.16 0" Segments="4" Material="#c4ccd4"/></Object>',
             '    <Object name="Fletching" position="0 0 -0.36" layer="2"><MeshRenderer Shape="Box" Size="0.14 0.02 0.16" Material="#f4f1e8"/></Object>']
    big = ' scale="1.8 1.8 1.8"'  # read from the battle camera's distance
    write("Prefabs/Effects/Projectiles/Arrow.xml", template("Arrow", "An arrow in flight, pointing along +z.", arrow, big))
    jav = ['    <Arrow Speed="14"/>',
           '    <Object name="Shaft" layer="2"><MeshRenderer Shape="Box" Size="0.05 0.05 1.2" Material="#8a6a3a"/></Object>',
           '    <Object name="Head" position="0 0 0.66" rotation="90 0 0" layer="2"><MeshRenderer Shape="Cone" Size="0.12 0.22 0" Segments="4" Material="#c4ccd4"/></Object>']
    write("Prefabs/Effects/Projectiles/Javelin.xml", template("Javelin", "A javelin in flight.", jav, big))
    for name, core, glow in (("FireBolt", "#fff0a0", "#ff7a20c0"), ("WaterBolt", "#e8fbff", "#3aa8ffc0")):
        bolt = ['    <Arrow Speed="12"/>',
                '    <Object name="Glow" layer="2"><MeshRenderer Shape="Sphere" Size="0.6 0.6 0.6" Segments="10" Material="%s"/></Object>' % glow,
                '    <Object name="Core" layer="2"><MeshRenderer Shape="Sphere" Size="0.3 0.3 0.3" Segments="8" Material="%s"/></Object>' % core,
                '    <Object name="Tail" position="0 0 -0.4" rotation="-90 0 0" layer="2"><MeshRenderer Shape="Cone" Size="0.4 0.7 0" Segments="8" Material="%s"/></Object>' % glow]
        write("Prefabs/Effects/Projectiles/%s.xml" % name, template(name, "A magic bolt in flight.", bolt, big))


def spells():
    def burst(name, comment, colors, rise=0.0, spin=90, column=False, cones=6, radius=0.45, height=1.4, puffs=False):
        body = ['    <SpellEffectMotion GrowTime="0.35" StartScale="0.15" RiseSpeed="%.2f" SpinSpeed="%d"/>' % (rise, spin)]
        if column:
            body.append('    <Object name="Column" position="0 %.2f 0" layer="2"><MeshRenderer Shape="Cylinder" Size="1.3 %.2f 0" Segments="14" Material="%s"/></Object>' % (height / 2, height, colors[0]))
        body.append('    <Object name="Core" position="0 0.8 0" layer="2"><MeshRenderer Shape="Sphere" Size="0.8 0.8 0.8" Segments="10" Material="%s"/></Object>' % colors[1])
        for i in range(cones):
            a = 2 * math.pi * i / cones
            x, z = radius * math.cos(a), radius * math.sin(a)
            if puffs:
                body.append('    <Object name="Puff%d" position="%.2f %.2f %.2f" layer="2"><MeshRenderer Shape="Sphere" Size="%.2f %.2f %.2f" Segments="8" Material="%s"/></Object>'
                            % (i + 1, x * 1.4, 0.5 + 0.3 * (i % 3), z * 1.4, 0.55 + 0.1 * (i % 2), 0.5, 0.55, colors[2 + i % 2]))
            else:
                # Tongues lean inward, toward the core.
                body.append('    <Object name="Flame%d" position="%.2f 0.25 %.2f" rotation="%.0f 0 %.0f" layer="2"><MeshRenderer Shape="Cone" Size="0.26 %.2f 0" Segments="6" Material="%s"/></Object>'
                            % (i + 1, x, z, -12 * math.sin(a) * -1, 12 * math.cos(a), 0.6 + 0.25 * (i % 2), colors[2 + i % 2]))
        write("Prefabs/Effects/Spells/%s.xml" % name, template(name, comment, body))

    burst("FireStorm", "Fire falling on one cell: flames around a burning core.", ["#ff6a2080", "#ffd060d0", "#ff5a1ce0", "#ffa030e0"], spin=160)
    burst("Explosion", "A powder keg bursting on a cell.", ["#40404060", "#fff0a0d0", "#ff7a2ac0", "#585858a0"], spin=40, cones=8, radius=0.5, puffs=True)
    burst("Heal", "Healing light rising around a unit.", ["#8af07a50", "#c8ffb0a0", "#8af07ac0", "#e8ffd0c0"], rise=0.5, column=True, height=2.6)
    burst("DarkHeal", "Green unholy light mending the dead.", ["#4a8a2a50", "#a0ff60a0", "#6ad03ac0", "#2a4a1ac0"], rise=0.5, column=True, height=2.6)
    burst("Resurrection", "A column of white light that brings the fallen back.", ["#fff8d070", "#ffffffd0", "#fff4b0d0", "#ffe080c0"], rise=0.3, column=True, height=3.4)
    burst("Buff", "Spirits of wind and fire strengthening a unit.", ["#ffcc4050", "#ffe080a0", "#ff8a2ad0", "#ffcc40d0"], rise=0.8, spin=240, column=True, height=2.2)
    burst("Curse", "A purple curse sinking onto a unit.", ["#7a4ad050", "#b07ae0b0", "#5a2aa0d0", "#c8a0ffc0"], rise=-0.3, spin=-120)
    burst("Decay", "A cloud of green decay over a unit.", ["#4a6a2a60", "#8adf4a90", "#3a5a1ab0", "#a0c060a0"], spin=60, cones=7, radius=0.5, puffs=True)
    burst("Wail", "Rings of a ghost's wail around a unit.", ["#9ad8ff40", "#d8f4ff90", "#6aa8c8a0", "#b0e0ffa0"], rise=0.2, spin=200, puffs=True)


ICONS = {
    # name: (background, svg body)
    "Hero": ("#5a3a10", '<path d="M14 44 L10 20 L22 30 L32 14 L42 30 L54 20 L50 44 Z" fill="#f2c84a" stroke="#7a5010" stroke-width="2"/><rect x="14" y="46" width="36" height="6" fill="#f2c84a"/>'),
    "Giant": ("#3a3a3a", '<path d="M20 54 L22 30 L16 22 L24 12 L40 12 L48 22 L42 30 L44 54 Z" fill="#c8b080"/><circle cx="27" cy="22" r="3" fill="#1a1a1a"/><circle cx="37" cy="22" r="3" fill="#1a1a1a"/>'),
    "LevelUp": ("#3a5a10", '<path d="M32 8 L54 34 L40 34 L40 56 L24 56 L24 34 L10 34 Z" fill="#f2e04a"/>'),
    "Warrior": ("#4a1c1c", '<path d="M14 50 L44 14 L50 14 L50 20 L18 54 Z M40 48 L48 40 M16 18 L46 50" stroke="#e4e8ee" stroke-width="5" fill="none" stroke-linecap="round"/>'),
    "Archer": ("#1c3a1c", '<path d="M18 10 C46 16 46 48 18 54" stroke="#c89a5a" stroke-width="5" fill="none"/><path d="M18 10 L18 54" stroke="#f4f1e8" stroke-width="2"/><path d="M14 32 L54 32 M46 26 L54 32 L46 38" stroke="#e4e8ee" stroke-width="3" fill="none"/>'),
    "Mage": ("#2a1c4a", '<path d="M32 6 L38 24 L56 26 L42 36 L48 56 L32 44 L16 56 L22 36 L8 26 L26 24 Z" fill="#b07ae0" stroke="#e0c8ff" stroke-width="2"/>'),
    "Priest": ("#1c3a2a", '<path d="M26 8 H38 V24 H54 V36 H38 V56 H26 V36 H10 V24 H26 Z" fill="#7ad04a" stroke="#d8ffc0" stroke-width="2"/>'),
    "Block": ("#1c2a4a", '<path d="M32 6 L54 14 C54 36 46 50 32 58 C18 50 10 36 10 14 Z" fill="#6a8ac8" stroke="#e4e8ee" stroke-width="3"/><path d="M32 14 L32 50" stroke="#e4e8ee" stroke-width="3"/>'),
    "Flag": ("#4a3a1c", '<path d="M16 58 L16 8" stroke="#c89a5a" stroke-width="4"/><path d="M18 10 L52 16 L42 24 L52 32 L18 32 Z" fill="#f4f1e8"/>'),
    "Pass": ("#3a3a3a", '<path d="M12 20 L32 32 L12 44 Z M32 20 L52 32 L32 44 Z" fill="#c8c8c8"/>'),
    "Poison": ("#1c3a1c", '<path d="M32 8 C44 26 50 34 50 42 C50 52 42 58 32 58 C22 58 14 52 14 42 C14 34 20 26 32 8 Z" fill="#6ad03a"/><circle cx="26" cy="42" r="4" fill="#d8ffc0"/>'),
    "Burning": ("#4a1c0c", '<path d="M32 6 C40 20 52 28 48 44 C46 54 38 58 32 58 C24 58 16 52 16 42 C16 32 24 28 26 18 C30 24 30 30 34 32 C36 24 34 14 32 6 Z" fill="#ff8a2a"/><path d="M32 34 C38 40 40 48 32 54 C26 50 26 42 32 34 Z" fill="#ffe080"/>'),
    "Plague": ("#2a3a1c", '<circle cx="32" cy="30" r="18" fill="#a0c060"/><circle cx="26" cy="28" r="4" fill="#2a3a1c"/><circle cx="38" cy="28" r="4" fill="#2a3a1c"/><path d="M22 52 L26 44 L32 52 L38 44 L42 52" stroke="#a0c060" stroke-width="4" fill="none"/>'),
    "Paralysis": ("#1c3a4a", '<path d="M32 6 L32 58 M10 19 L54 45 M10 45 L54 19" stroke="#c8f0ff" stroke-width="5" stroke-linecap="round"/><circle cx="32" cy="32" r="7" fill="#6ac8ff"/>'),
    "Buff": ("#4a3a0c", '<path d="M32 8 L52 30 L40 30 L40 56 L24 56 L24 30 L12 30 Z" fill="#ff8a2a"/>'),
    "Debuff": ("#2a1c3a", '<path d="M32 56 L52 34 L40 34 L40 8 L24 8 L24 34 L12 34 Z" fill="#b07ae0"/>'),
    "Resurrected": ("#4a4a2a", '<circle cx="32" cy="32" r="20" fill="none" stroke="#fff4b0" stroke-width="4"/><path d="M32 14 L32 50 M20 26 L44 26" stroke="#fff4b0" stroke-width="5"/>'),
}


def icon_svg(back, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            '  <rect x="1" y="1" width="62" height="62" rx="12" fill="%s" stroke="#c8a050" stroke-width="3"/>\n  %s\n</svg>\n' % (back, body))


def icons():
    for name, (back, body) in ICONS.items():
        write("Prefabs/UI/Icons/Battle/%s.svg" % name, icon_svg(back, body))
        write("Prefabs/UI/BattleIcons/%s.xml" % name,
              '<Template>\n  <!-- Battle screen icon: %s. Placed in a row by the unit panel. -->\n'
              '  <Object name="%sIcon">\n    <Image AnchorMin="0 0" AnchorMax="0 0" OffsetMin="0 0" OffsetMax="18 18" Sprite="Prefabs/UI/Icons/Battle/%s"/>\n'
              '  </Object>\n</Template>\n' % (name, name, name))
    write("Icons/death1_2.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
          '  <rect x="0" y="0" width="64" height="64" fill="#1a0c0c" opacity="0.75"/>\n'
          '  <ellipse cx="32" cy="28" rx="16" ry="17" fill="#e6e0c8"/><rect x="24" y="38" width="16" height="12" rx="3" fill="#e6e0c8"/>\n'
          '  <circle cx="26" cy="28" r="5" fill="#1a0c0c"/><circle cx="38" cy="28" r="5" fill="#1a0c0c"/><path d="M30 38 L32 33 L34 38 Z" fill="#1a0c0c"/>\n'
          '  <path d="M28 44 V50 M32 44 V50 M36 44 V50" stroke="#1a0c0c" stroke-width="2"/>\n</svg>\n')
    sprites = {
        "sheikah-eye": '<path d="M6 32 C18 14 46 14 58 32 C46 50 18 50 6 32 Z" fill="#f4f1e8"/><circle cx="32" cy="32" r="10" fill="#3a6ab8"/><circle cx="32" cy="32" r="4" fill="#101010"/>',
        "sheikah-eye-red": '<path d="M6 32 C18 14 46 14 58 32 C46 50 18 50 6 32 Z" fill="#ffd0c8"/><circle cx="32" cy="32" r="10" fill="#d8343a"/><circle cx="32" cy="32" r="4" fill="#101010"/>',
        "crossed-swords": '<path d="M12 12 L48 48 M52 12 L16 48" stroke="#e4e8ee" stroke-width="6" stroke-linecap="round"/><path d="M40 50 L50 40 M14 40 L24 50" stroke="#e8c34a" stroke-width="6" stroke-linecap="round"/>',
        "crossed-swords-red": '<path d="M12 12 L48 48 M52 12 L16 48" stroke="#ff6a5a" stroke-width="6" stroke-linecap="round"/><path d="M40 50 L50 40 M14 40 L24 50" stroke="#e8c34a" stroke-width="6" stroke-linecap="round"/><rect x="22" y="22" width="20" height="20" fill="#d8343a"/>',
        "grid1": '<path d="M10 10 H54 V54 H10 Z M10 32 H54 M32 10 V54 M10 21 H54 M10 43 H54" stroke="#f4f1e8" stroke-width="3" fill="none"/>',
        "grid_no1": '<path d="M10 10 H54 V54 H10 Z M10 32 H54 M32 10 V54" stroke="#a8a8a8" stroke-width="3" fill="none"/><path d="M8 56 L56 8" stroke="#ff5a4a" stroke-width="5"/>',
        "shield-defence": '<path d="M32 6 L54 14 C54 36 46 50 32 58 C18 50 10 36 10 14 Z" fill="#6a8ac8" stroke="#e4e8ee" stroke-width="3"/>',
        "retreat-flag": '<path d="M16 58 L16 8" stroke="#c89a5a" stroke-width="4"/><path d="M18 10 L52 16 L42 24 L52 32 L18 32 Z" fill="#f4f1e8"/>',
        "pass-turn": '<path d="M12 20 L32 32 L12 44 Z M32 20 L52 32 L32 44 Z" fill="#e8e0c8"/>',
    }
    for name, body in sprites.items():
        write("Prefabs/UI/ui_sprites/%s.svg" % name,
              '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n  %s\n</svg>\n' % body)


if __name__ == "__main__":
    markers()
    projectiles()
    spells()
    icons()
    print("battle assets written")
