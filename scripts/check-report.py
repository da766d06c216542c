#!/usr/bin/env python3
"""Checks a game report written with --report.

usage: check-report.py FILE [day=N] [players=N] [movedfrom=START_REPORT] [won=NAME] [mission=STATE]
  day=N                    the report's day is N
  players=N                N players, the human player first
  movedfrom=START_REPORT   a hero of the human player stands at least 5 units away from where
                           it stood in START_REPORT
  won=NAME                 a battle of the report was won by NAME
  mission=STATE            the mission is "running", "won" or "failed"; "none": the scene has none
Always: every key is there; each player's castlesHeld and minesHeld count its lists, it is
eliminated exactly when it has no hero and no castle, and its battlesWon and battlesLost agree
with the battle list; every castle and mine is listed by its owner only; the mission is null or
a record with its name, a known state, its current task key (a text, or null) and the numbers of
the fired triggers, each once.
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
    # A run a signal stopped wrote its report early: not a game played to its end.
    if report.get("interrupted"):
        sys.exit("%s: the run was interrupted on day %s" % (path, report["day"]))
    for player in report["players"]:
        for key in ("index", "isMine", "gold", "goldPerDay", "heroes", "castles", "mines"):
            if key not in player:
                sys.exit("%s: a player has no key %r" % (path, key))
        for hero in player["heroes"]:
            for key in ("name", "level", "experience", "skills", "squad"):
                if key not in hero:
                    sys.exit("%s: a hero has no key %r" % (path, key))
            for unit in hero["squad"]:
                for key in ("template", "level", "hp", "maxHp"):
                    if key not in unit:
                        sys.exit("%s: a unit of hero %r has no key %r" % (path, hero["name"], key))
                if unit["hp"] > unit["maxHp"]:
                    sys.exit("%s: a unit of hero %r has %d of %d hit points" % (path, hero["name"], unit["hp"], unit["maxHp"]))
    indices = [p["index"] for p in report["players"]]
    for player in report["players"]:
        for key in ("castlesHeld", "minesHeld", "battlesWon", "battlesLost", "eliminated"):
            if key not in player:
                sys.exit("%s: player %s has no key %r" % (path, player["index"], key))
        for kind in ("castles", "mines"):
            if player[kind + "Held"] != len(player[kind]):
                sys.exit("%s: player %s holds %s %s but lists %d" % (path, player["index"], player[kind + "Held"], kind, len(player[kind])))
        out = not player["heroes"] and not player["castles"]
        if player["eliminated"] != out:
            sys.exit("%s: player %s is %seliminated with %d heroes and %d castles" % (
                path, player["index"], "" if player["eliminated"] else "not ", len(player["heroes"]), len(player["castles"])))
    for kind in ("castles", "mines"):
        if kind not in report:
            sys.exit("%s: no key %r" % (path, kind))
        for site in report[kind]:
            owners = [p["index"] for p in report["players"] if site["name"] in p[kind]]
            if owners != ([site["owner"]] if site["owner"] >= 0 else []):
                sys.exit("%s: %s %r is owned by %s but listed by players %s" % (path, kind, site["name"], site["owner"], owners))
    if "battles" not in report:
        sys.exit("%s: no key 'battles'" % path)
    for battle in report["battles"]:
        for key in ("day", "attacker", "defender", "winner"):
            if key not in battle:
                sys.exit("%s: a battle has no key %r" % (path, key))
        if battle["winner"] not in (battle["attacker"], battle["defender"]):
            sys.exit("%s: the winner %r of a battle is neither side" % (path, battle["winner"]))
        if not 1 <= battle["day"] <= report["day"]:
            sys.exit("%s: a battle on day %s of a report of day %s" % (path, battle["day"], report["day"]))
        for key in ("attackerPlayer", "defenderPlayer", "winnerPlayer"):
            if key not in battle:
                sys.exit("%s: a battle has no key %r" % (path, key))
            if battle[key] != -1 and battle[key] not in indices:
                sys.exit("%s: a battle's %s %s is no player" % (path, key, battle[key]))
        if battle["winnerPlayer"] != -1 and battle["winnerPlayer"] not in (battle["attackerPlayer"], battle["defenderPlayer"]):
            sys.exit("%s: the winner's player %s of a battle fought on neither side" % (path, battle["winnerPlayer"]))
    # Each player's battles won and lost are those of the battle list it fought in with a winner.
    for player in report["players"]:
        fought = [b for b in report["battles"] if b["winner"] and player["index"] in (b["attackerPlayer"], b["defenderPlayer"])]
        won = sum(1 for b in fought if b["winnerPlayer"] == player["index"])
        if (player["battlesWon"], player["battlesLost"]) != (won, len(fought) - won):
            sys.exit("%s: player %s won %s and lost %s battles, but the battle list says %d and %d" % (
                path, player["index"], player["battlesWon"], player["battlesLost"], won, len(fought) - won))
    if "mission" not in report:
        sys.exit("%s: no key 'mission'" % path)
    mission = report["mission"]
    if mission is not None:
        for key in ("name", "state", "currentAction", "firedTriggers"):
            if key not in mission:
                sys.exit("%s: the mission has no key %r" % (path, key))
        if not isinstance(mission["name"], str):
            sys.exit("%s: the mission's name %r is not a text" % (path, mission["name"]))
        if mission["state"] not in ("running", "won", "failed"):
            sys.exit("%s: the mission's state %r is none of running, won, failed" % (path, mission["state"]))
        if mission["currentAction"] is not None and not isinstance(mission["currentAction"], str):
            sys.exit("%s: the mission's current action %r is not a task key" % (path, mission["currentAction"]))
        fired = mission["firedTriggers"]
        if not isinstance(fired, list) or not all(isinstance(i, int) and not isinstance(i, bool) for i in fired):
            sys.exit("%s: the mission's fired triggers %r are not a list of trigger numbers" % (path, fired))
        if len(set(fired)) != len(fired):
            sys.exit("%s: a trigger fired twice: %s" % (path, fired))
    checks = dict(arg.split("=", 1) for arg in sys.argv[2:])
    if "day" in checks and report["day"] != int(checks["day"]):
        sys.exit("%s: day is %s, expected %s" % (path, report["day"], checks["day"]))
    if "players" in checks:
        if len(report["players"]) != int(checks["players"]):
            sys.exit("%s: %d players, expected %s" % (path, len(report["players"]), checks["players"]))
        if not report["players"][0]["isMine"]:
            sys.exit("%s: the human player is not first" % path)
    if "movedfrom" in checks:
        with open(checks["movedfrom"], encoding="utf-8") as f:
            before = {h["name"]: (h["x"], h["z"]) for h in json.load(f)["heroPositions"]}
        mine = {h["name"] for h in report["players"][0]["heroes"]}
        moved = [h["name"] for h in report["heroPositions"] if h["name"] in mine and h["name"] in before
                 and ((h["x"] - before[h["name"]][0]) ** 2 + (h["z"] - before[h["name"]][1]) ** 2) ** 0.5 >= 5]
        if not moved:
            sys.exit("%s: no hero of the human player walked" % path)
        print("%s: walked: %s" % (path, ", ".join(moved)))
    if "won" in checks:
        if not any(b["winner"] == checks["won"] for b in report["battles"]):
            sys.exit("%s: %s won no battle (battles: %s)" % (path, checks["won"], report["battles"]))
        print("%s: %s won a battle" % (path, checks["won"]))
    if "mission" in checks:
        state = mission["state"] if mission is not None else "none"
        if state != checks["mission"]:
            sys.exit("%s: the mission is %s, expected %s" % (path, state, checks["mission"]))
    print("%s: day %d, %d players: ok" % (path, report["day"], len(report["players"])))


if __name__ == "__main__":
    main()
