#!/usr/bin/env bash
# Installs an existing release build into a scratch prefix and plays the installed game away from
# this folder, to show that it needs nothing from the source or build tree:
#   - the installed programs and libraries hold no path of the source or build tree (debug
#     information aside); the programs find the game's private libraries through
#     $ORIGIN/../lib/banneret, the libraries each other through $ORIGIN, and none lies in lib/;
#   - with the source and build trees covered by empty folders (a private mount namespace, so
#     nothing on disk moves) and the working folder /, `banneret --version` prints the project
#     version, `banneret --headless --scene Mission1 --days 1` plays a day, and banneret-content-check passes;
#   - a run with --data-dir leaves its log there; without HOME the game writes nothing into the
#     working folder and says it keeps no settings;
#   - the game also finds its content in $XDG_DATA_HOME/banneret/content, and without any content
#     it names the folders it searched and exits with code 1.
# Builds nothing: run scripts/build.sh first.     Usage: scripts/install-check.sh [BUILD_DIR]
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/.." && pwd -P)
build=$(cd "${1:-$source_tree/build/release}" && pwd -P)

fail() {
  echo "install check FAILED: $*" >&2
  exit 1
}

for tool in readelf strip strings unshare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (binutils, util-linux)"
done
[ -x "$build/banneret" ] && [ -f "$build/CMakeCache.txt" ] || fail "$build holds no build; run scripts/build.sh first"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

scratch=$(mktemp -d)
case "$scratch/" in
  "$source_tree"/* | "$build"/*) fail "the scratch folder $scratch lies inside the tree it should be away from" ;;
esac
prefix=$scratch/prefix
content=$prefix/share/banneret/content
# cmake --install rewrites the build's install manifest; keep the one of a real install.
manifest=$build/install_manifest.txt
had_manifest=no
if [ -f "$manifest" ]; then
  had_manifest=yes
  cp -p "$manifest" "$scratch/install_manifest.txt"
fi
cleanup() {
  if [ "$had_manifest" = yes ]; then cp -p "$scratch/install_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }
for file in "$prefix/bin/banneret" "$prefix/bin/banneret-content-check" "$content/Scenes" \
  "$prefix/share/applications/org.banneret.Banneret.desktop" "$prefix/share/man/man6/banneret.6.gz" \
  "$prefix/share/icons/hicolor/scalable/apps/banneret.svg"; do
  [ -e "$file" ] || fail "$file was not installed"
done
ls "$prefix"/lib/banneret/libbanneret_*.so >/dev/null 2>&1 || fail "no shared library of the game in $prefix/lib/banneret"
if ls "$prefix"/lib/*.so >/dev/null 2>&1; then fail "libraries in $prefix/lib, where the system's loader looks"; fi

echo "== the installed files hold no path of the source or build tree"
for file in "$prefix"/bin/* "$prefix"/lib/banneret/*.so; do
  runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  case "$file" in
    */bin/*) expected='$ORIGIN/../lib/banneret' ;;
    *) expected='$ORIGIN' ;;
  esac
  [ "$runpath" = "$expected" ] || fail "$file: runpath \"$runpath\", not $expected"
  # Debug information names the source files; what the program can load and use must not.
  strip -o "$scratch/stripped" "$file"
  if strings "$scratch/stripped" | grep -F -e "$source_tree" -e "$build"; then
    fail "$file names the source or build tree (above)"
  fi
done

# Covering the trees needs a mount namespace: as root, or through a user namespace. The build tree
# is covered first, as it may lie inside the source tree.
export COVER_SOURCE=$source_tree COVER_BUILD=$build
cover="mount -t tmpfs -o ro none \"\$COVER_BUILD\" && mount -t tmpfs -o ro none \"\$COVER_SOURCE\""
if unshare --mount sh -c "$cover" 2>/dev/null; then
  namespace=(unshare --mount)
elif unshare --mount --map-root-user sh -c "$cover" 2>/dev/null; then
  namespace=(unshare --mount --map-root-user)
else
  fail "cannot cover the source tree (unshare --mount needs root or user namespaces)"
fi
# Runs a command from / with the source and build trees covered by empty read-only folders.
away() {
  "${namespace[@]}" bash -c "$cover"' || exit 97
    [ -z "$(ls -A "$COVER_SOURCE")" ] || exit 97
    cd / && exec "$@"' away "$@"
}
# The game's data and the XDG data folders in the scratch folder, so that nothing of the
# player's is read or written.
export XDG_DATA_HOME=$scratch/xdg-home XDG_DATA_DIRS=$scratch/xdg-system
mkdir -p "$XDG_DATA_HOME" "$XDG_DATA_DIRS"
game=$prefix/bin/banneret
play_a_day=(--headless --scene Mission1 --days 1 --seed 5 --data-dir "$scratch/data")

echo "== with the source tree covered: --version, --help, a day, the content check"
shown=$(away "$game" --version) || fail "banneret --version exited with $?"
[ "$shown" = "Banneret $version" ] || fail "banneret --version printed \"$shown\", not \"Banneret $version\""
away "$game" --help | grep -q -- "--version" || fail "banneret --help does not list --version"
away "$game" "${play_a_day[@]}" --report "$scratch/day.json" || fail "the installed game could not play a day"
python3 "$source_tree/scripts/check-report.py" "$scratch/day.json" day=2 players=2 || fail "the day's report"
away "$prefix/bin/banneret-content-check" >"$scratch/check.log" 2>&1 || { cat "$scratch/check.log"; fail "banneret-content-check"; }
grep -qF "$content: " "$scratch/check.log" || { cat "$scratch/check.log"; fail "banneret-content-check did not check $content"; }

echo "== the log of the run beside the saves of --data-dir"
[ -f "$scratch/data/banneret.log" ] || fail "no log file $scratch/data/banneret.log after a day played"

echo "== without HOME: nothing written into the working folder, and the game says so"
mkdir "$scratch/cwd"
(cd "$scratch/cwd" && env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME \
  "$game" --headless --scene Mission1 --days 1 --seed 5 >/dev/null 2>"$scratch/nohome.log") || { cat "$scratch/nohome.log"; fail "the game without HOME"; }
[ -z "$(ls -A "$scratch/cwd")" ] || fail "without HOME the game wrote into the working folder: $(ls -A "$scratch/cwd")"
grep -q "keeps no settings" "$scratch/nohome.log" || { cat "$scratch/nohome.log"; fail "without HOME the game did not say it keeps no settings"; }

echo "== the content in the player's data folder"
mkdir -p "$XDG_DATA_HOME/banneret"
mv "$content" "$XDG_DATA_HOME/banneret/content"
away "$game" "${play_a_day[@]}" || fail "the game did not find its content in \$XDG_DATA_HOME"

echo "== no content anywhere: a message naming the folders searched, exit code 1"
mv "$XDG_DATA_HOME/banneret/content" "$scratch/aside"
set +e
away "$game" "${play_a_day[@]}" 2>"$scratch/missing.log"
code=$?
set -e
mv "$scratch/aside" "$content"
[ "$code" -eq 1 ] || { cat "$scratch/missing.log"; fail "without content the game exited with $code, not 1"; }
for searched in "$content" "$XDG_DATA_HOME/banneret/content" "$XDG_DATA_DIRS/banneret/content"; do
  grep -qF "$searched" "$scratch/missing.log" || { cat "$scratch/missing.log"; fail "the message does not name $searched"; }
done

echo "install check passed (Banneret $version)"
