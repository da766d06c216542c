#!/usr/bin/env python3
"""Checks a game report written with --report.

usage: check-report.py FILE [day=N] [players=N] [walked=1]
  day=N       the report's day is N
  players=N   N players, the human player first
  walked=1    some hero of the human player has spent part of its allowance
"""
import json
import sys


def main():
    path = sys.argv[1]
    with open(path, encoding="utf-8") as f:
        report = json.load(f)
    for key in ("scene", "day", "players"):
        if key not in report:
            sys.exit("%s: no key %r" % (path, key))
    for player in report["players"]:
        for key in ("index", "isMine", "gold", "goldPerDay", "heroes", "castles", "mines"):
            if key not in player:
                sys.exit("%s: a player has no key %r" % (path, key))
    checks = dict(arg.split("=", 1) for arg in sys.argv[2:])
    if "day" in checks and report["day"] != int(checks["day"]):
        sys.exit("%s: day is %s, expected %s" % (path, report["day"], checks["day"]))
    if "players" in checks:
        if len(report["players"]) != int(checks["players"]):
            sys.exit("%s: %d players, expected %s" % (path, len(report["players"]), checks["players"]))
        if not report["players"][0]["isMine"]:
            sys.exit("%s: the human player is not first" % path)
    if checks.get("walked") == "1":
        walked = [h for h in report.get("heroSteps", []) if h["player"] == 0 and h["walked"] > 0.5]
        if not walked:
            sys.exit("%s: no hero of the human player walked" % path)
    print("%s: day %d, %d players: ok" % (path, report["day"], len(report["players"])))


if __name__ == "__main__":
    main()
