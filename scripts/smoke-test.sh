#!/usr/bin/env bash
# Plays the first mission for real: headless days, then a turn in the window under Xvfb
# (tap a destination twice, watch the hero walk, press the end-turn button), checking the
# reports and that the screenshots show the map.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/smoke
rm -rf "$out"
mkdir -p "$out"
game=build/release/banneret

# The game in a window on a virtual 1280x720 screen; the arguments go to the game.
in_window() {
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" "$@"
}

echo "== headless: the start of Mission1 and three days of it"
"$game" --headless --scene Mission1 --days 0 --seed 5 --data-dir "$out/data" --report "$out/start.json"
python3 scripts/check-report.py "$out/start.json" day=1 players=2
"$game" --headless --scene Mission1 --days 3 --seed 5 --data-dir "$out/data" --report "$out/days.json"
python3 scripts/check-report.py "$out/days.json" day=4 players=2
"$game" --headless --scene Mission2 --days 3 --seed 5 --data-dir "$out/data" --report "$out/mission2.json"
python3 scripts/check-report.py "$out/mission2.json" day=4 players=2

echo "== headless: bad flags are refused with exit code 2"
set +e
"$game" --headless --days lots >/dev/null 2>&1; code=$?
set -e
[ "$code" -eq 2 ] || { echo "expected exit code 2 for a bad --days, got $code"; exit 1; }

echo "== window: a turn played with taps under Xvfb"
in_window --scene Mission1 --seed 5 --data-dir "$out/data" \
  --screenshot "$out/walk.png" --frames 680 --input tests/smoke/walk-and-end-turn.input --report "$out/walk.json"
python3 scripts/check-report.py "$out/walk.json" day=2 players=2 movedfrom="$out/start.json"
python3 scripts/check-screenshot.py "$out/walk.png" 300

echo "== window: the planned path is drawn"
in_window --scene Mission1 --seed 5 --data-dir "$out/data" \
  --screenshot "$out/path.png" --frames 170 --input tests/smoke/show-path.input
python3 scripts/check-screenshot.py "$out/path.png" 300

echo "== the save inspector: an XML text to a save and back; what is no save is refused with exit code 2"
mkdir -p "$out/data/SAVES"
printf '<MainControllerSave><SceneName>Mission1</SceneName><Day>7</Day></MainControllerSave>' >"$out/save.xml"
"$game" --xml-to-save "$out/save.xml" "$out/data/SAVES/Mission1_05031998143015250_7.save"
"$game" --save-to-xml "$out/data/SAVES/Mission1_05031998143015250_7.save" "$out/back.xml"
cmp "$out/save.xml" "$out/back.xml"
set +e
"$game" --save-to-xml "$out/save.xml" "$out/never.xml" 2>/dev/null; code=$?
set -e
[ "$code" -eq 2 ] && [ ! -e "$out/never.xml" ] || { echo "expected exit code 2 for a file that is no save, got $code"; exit 1; }

echo "== window: the save list opens from the map screen and restores a save"
in_window --scene Mission1 --seed 5 --data-dir "$out/data" \
  --screenshot "$out/saves.png" --frames 170 --input tests/smoke/save-list.input 2>"$out/saves.err"
grep -q 'is restored' "$out/saves.err" || { cat "$out/saves.err"; echo "the save was not restored"; exit 1; }
python3 scripts/check-screenshot.py "$out/saves.png" 300

echo "== window: two of the player's heroes meet and the two-heroes screen opens"
in_window --scene Mission1 --seed 5 --data-dir "$out/data" \
  --screenshot "$out/meet.png" --frames 260 --input tests/smoke/meet-heroes.input
python3 scripts/check-screenshot.py "$out/meet.png" 300

echo "== window: a map battle against a neutral squad, won, its loot taken, back on the map"
in_window --scene Mission1 --seed 1 --data-dir "$out/data" \
  --screenshot "$out/map-battle.png" --frames 5810 --input tests/smoke/map-battle.input --report "$out/map-battle.json"
python3 scripts/check-report.py "$out/map-battle.json" day=3 players=2 won="Sir Roland"
python3 scripts/check-screenshot.py "$out/map-battle.png" 300

echo "== window: a battle from the command line, a tap on a target, then automatic combat to the result"
in_window --battle Prefabs/Squads/HumanHeroSquad Prefabs/Squads/HordeSquad --seed 5 --data-dir "$out/data" \
  --screenshot "$out/battle.png" --frames 200 --input tests/smoke/battle-tap.input
python3 scripts/check-screenshot.py "$out/battle.png" 300
in_window --battle Prefabs/Squads/HumanHeroSquad Prefabs/Squads/NeutralBandits --seed 2 --data-dir "$out/data" \
  --battle-scene Prefabs/BattleScenes/CatacombsBattleScene1 \
  --screenshot "$out/battle-result.png" --frames 2400 --input tests/smoke/battle-auto.input
python3 scripts/check-screenshot.py "$out/battle-result.png" 300
echo "== window: two days of Mission1 playing itself, checked at each day change"
in_window --scene Mission1 --seed 1 --data-dir "$out/data" --autoplay --days 2 --report "$out/autoplay.json"
python3 scripts/check-report.py "$out/autoplay.json" day=3 players=2

echo "== window: a broken game playing itself stops with exit code 3, naming the invariant, the day and the object"
mkdir -p "$out/content/Scenes"
cat >"$out/content/Scenes/Broken.xml" <<'XML'
<Scene name="Broken">
  <Object name="main" id="main"><MainController UserPlayerController="#human"/></Object>
  <Object name="nav"><NavMeshSettings CellSize="0.5" CellHeight="0.1"/></Object>
  <Object name="ground" tag="Map"><Terrain Size="60 60" CellSize="2"/></Object>
  <Object name="camera" tag="MainCamera" position="30 60 30" rotation="90 0 0"><Camera/></Object>
  <Object name="human" id="human"><PlayerController IsMine="true" MapHeroes="#knight"/></Object>
  <!-- Two soldiers on one cell: the squad's grid can hold only one of them. -->
  <Object name="knight" id="knight" position="10 0 10"><DrawPath/><NavAgent/>
    <Object name="knight-squad"><UniteSquad MaxCountUnites="6"/>
      <Object name="first"><UniteProperties Position="1" Hp="30" MaxHp="30"/></Object>
      <Object name="second"><UniteProperties Position="1" Hp="30" MaxHp="30"/></Object>
    </Object>
  </Object>
</Scene>
XML
set +e
in_window --scene Broken --content-dir "$out/content" --data-dir "$out/data" --autoplay --days 3 2>"$out/broken.err"; code=$?
set -e
[ "$code" -eq 3 ] || { cat "$out/broken.err"; echo "expected exit code 3 for a broken game, got $code"; exit 1; }
grep -q 'invariant "squad grid" broken on day 1: squad of "knight"' "$out/broken.err" ||
  { cat "$out/broken.err"; echo "the broken invariant is not named"; exit 1; }

echo "smoke test passed"
