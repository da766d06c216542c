#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Computer-only skirmish tournaments on generated maps.

usage: tournament.py [--maps M] [--players N] [--size small|medium|large] [--races LIST]
                     [--neutrals weak|normal|strong] [--days D] [--jobs J] [--seed S]
                     [--binary PATH] [--content-check PATH] [--out FILE] [--strict]

Plays M generated maps (seeds S, S+1, ...), each to a result or to day D, with every player -
the human player's seat too - played by the computer (--autoplay, invariants checked at every
day change). The seats are rotated: on map m the first player to move takes the map's seat
m mod N, so every seat of the map moves first as often as the others. J games run at once, each
in a process of its own. Every map is also written with --generate-map and run through the
content check.

The table gives the wins per seat (the order of moving: seat 0 moves first) and per race with
95 % confidence intervals (Wilson), the days to a result, the battles per game and the games
without a result. With --strict the exit code is 1 when any game failed to run, broke an
invariant or had a map that failed the content check.
"""
import argparse
import concurrent.futures
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

RACES = ["Human", "Horde", "Unholy"]


def wilson(wins, games, z=1.96):
    """The 95 % interval of a share of wins."""
    if games == 0:
        return 0.0, 0.0
    share = wins / games
    spread = z * math.sqrt(share * (1 - share) / games + z * z / (4 * games * games))
    middle = share + z * z / (2 * games)
    scale = 1 + z * z / games
    return max(0.0, (middle - spread) / scale), min(1.0, (middle + spread) / scale)


def race_of_seat(seat, races):
    listed = races if races else RACES
    return listed[seat % len(listed)]


def play(game, options, folder):
    """One game: the map is written and checked, then played; returns what happened."""
    seed = options.seed + game
    shift = game % options.players
    common = ["--players", str(options.players), "--seed", str(seed), "--seat-shift", str(shift)]
    if options.races:
        common += ["--races", ",".join(options.races)]
    if options.neutrals:
        common += ["--neutrals", options.neutrals]
    here = os.path.join(folder, "game%d" % game)
    os.makedirs(os.path.join(here, "content", "Scenes"))
    result = {"game": game, "seed": seed, "shift": shift, "error": None, "contentOk": None}
    scene = os.path.join(here, "content", "Scenes", "Map%d.xml" % game)
    # Every run keeps its settings and files in the game's own folder, never the player's.
    written = subprocess.run([options.binary, "--generate-map", options.size, "--out", scene,
                              "--data-dir", os.path.join(here, "data")] + common,
                             capture_output=True, text=True)
    if written.returncode != 0:
        result["error"] = "map not written: " + written.stderr.strip()
        return result
    if options.content_check:
        checked = subprocess.run([options.content_check, os.path.join(here, "content")], capture_output=True, text=True)
        result["contentOk"] = checked.returncode == 0
        if checked.returncode != 0:
            result["contentFaults"] = (checked.stdout + checked.stderr).strip()[-400:]
    report = os.path.join(here, "report.json")
    played = subprocess.run([options.binary, "--skirmish", options.size, "--headless", "--autoplay", "--check-invariants",
                             "--nosound", "--days", str(options.days), "--report", report,
                             "--data-dir", os.path.join(here, "data")] + common,
                            capture_output=True, text=True)
    result["exit"] = played.returncode
    if played.returncode != 0:
        result["error"] = "exit %d: %s" % (played.returncode, played.stderr.strip()[-400:])
        return result
    with open(report, encoding="utf-8") as f:
        data = json.load(f)
    result["winner"] = data.get("skirmishWinner", -1)
    result["day"] = data["day"]
    result["battles"] = len(data.get("battles", []))
    # Player p played the map's seat (p + shift) mod N, with that seat's race.
    result["races"] = [race_of_seat((p + shift) % options.players, options.races) for p in range(options.players)]
    return result


def percent(value):
    return "%.1f %%" % (100 * value)


def table(results, options):
    lines = []
    games = [r for r in results if r["error"] is None]
    decided = [r for r in games if r["winner"] >= 0]
    lines.append("# Tournament: %d %s maps for %d players, seeds %d to %d, day limit %d" %
                 (options.maps, options.size, options.players, options.seed, options.seed + options.maps - 1,
                  options.days))
    lines.append("")
    lines.append("Games played: %d; with a result: %d; undecided at the day limit: %d (%s); failed to run: %d" %
                 (len(games), len(decided), len(games) - len(decided),
                  percent((len(games) - len(decided)) / len(games)) if games else "-", len(results) - len(games)))
    checked = [r for r in results if r["contentOk"] is not None]
    if checked:
        lines.append("Maps passing the content check: %d of %d" % (sum(1 for r in checked if r["contentOk"]),
                                                                  len(checked)))
    lines.append("")
    lines.append("| seat (order of moving) | wins | games | share | 95 % interval | share of decided | 95 % interval |")
    lines.append("|---|---|---|---|---|---|---|")
    for seat in range(options.players):
        wins = sum(1 for r in games if r["winner"] == seat)
        low, high = wilson(wins, len(games))
        decidedLow, decidedHigh = wilson(wins, len(decided))
        lines.append("| %d | %d | %d | %s | %s - %s | %s | %s - %s |" %
                     (seat, wins, len(games), percent(wins / len(games)) if games else "-", percent(low),
                      percent(high), percent(wins / len(decided)) if decided else "-", percent(decidedLow),
                      percent(decidedHigh)))
    lines.append("")
    lines.append("| race | wins | seats played | share of its seats | 95 % interval |")
    lines.append("|---|---|---|---|---|")
    for race in sorted({race for r in games for race in r["races"]}):
        seats = sum(r["races"].count(race) for r in games)
        wins = sum(1 for r in games if r["winner"] >= 0 and r["races"][r["winner"]] == race)
        low, high = wilson(wins, seats)
        lines.append("| %s | %d | %d | %s | %s - %s |" % (race, wins, seats, percent(wins / seats) if seats else "-",
                                                         percent(low), percent(high)))
    lines.append("")
    if decided:
        days = [r["day"] for r in decided]
        lines.append("Days to a result: median %g, mean %.1f, shortest %d, longest %d" %
                     (statistics.median(days), statistics.mean(days), min(days), max(days)))
    if games:
        battles = [r["battles"] for r in games]
        lines.append("Battles per game: mean %.1f, most %d" % (statistics.mean(battles), max(battles)))
    undecided = [str(r["seed"]) for r in games if r["winner"] < 0]
    if undecided:
        lines.append("Seeds of the undecided games: " + ", ".join(undecided))
    for r in results:
        if r["error"] is not None:
            lines.append("- game %d (seed %d): %s" % (r["game"], r["seed"], r["error"]))
        if r["contentOk"] is False:
            lines.append("- game %d (seed %d): the map fails the content check: %s" %
                         (r["game"], r["seed"], r.get("contentFaults", "")))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Computer-only skirmish tournaments on generated maps.")
    parser.add_argument("--maps", type=int, default=20)
    parser.add_argument("--players", type=int, default=2)
    parser.add_argument("--size", default="small", choices=["small", "medium", "large"])
    parser.add_argument("--races", default="", help="races of the map's seats in turn, such as Human,Horde")
    parser.add_argument("--neutrals", default="", choices=["", "weak", "normal", "strong"])
    parser.add_argument("--days", type=int, default=150)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "release", "banneret"))
    parser.add_argument("--content-check", default="")
    parser.add_argument("--out", default="")
    parser.add_argument("--strict", action="store_true")
    options = parser.parse_args()
    options.races = [race for race in options.races.split(",") if race]
    if not options.content_check:
        beside = os.path.join(os.path.dirname(os.path.abspath(options.binary)), "banneret-content-check")
        options.content_check = beside if os.path.exists(beside) else ""
    if options.maps < 1 or not 2 <= options.players <= 8 or options.days < 1 or options.jobs < 1:
        parser.error("--maps, --days and --jobs are at least 1, --players 2 to 8")
    if not os.path.exists(options.binary):
        parser.error("no game at %s (build it first, or give --binary)" % options.binary)
    folder = tempfile.mkdtemp(prefix="banneret-tournament-")
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            results = list(pool.map(lambda game: play(game, options, folder), range(options.maps)))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    text = table(results, options)
    sys.stdout.write(text)
    if options.out:
        with open(options.out, "w", encoding="utf-8") as f:
            f.write(text)
    failed = any(r["error"] is not None or r["contentOk"] is False for r in results)
    return 1 if options.strict and failed else 0


if __name__ == "__main__":
    sys.exit(main())
