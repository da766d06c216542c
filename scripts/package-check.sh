#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of an existing release build (cpack -G DEB) and checks it as a
# distribution would:
#   - lintian finds no error (its warnings are printed);
#   - the layout: the programs in /usr/games, the content in /usr/share/games/banneret, the private
#     libraries in /usr/lib/banneret and none in /usr/lib itself, no content_check in /usr/bin,
#     the copyright, changelog, manual pages, desktop entry, metainfo and icons;
#   - the Depends line names the DejaVu fonts and an OpenGL driver;
#   - the desktop entry and metainfo in the package validate;
#   - unpacked into a scratch folder (no install), the packaged game prints its version and plays a
#     day from there, so nothing of it points back into the build.
# Builds nothing else: run scripts/build.sh first.     Usage: scripts/package-check.sh [BUILD_DIR]
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/.." && pwd -P)
build=$(cd "${1:-$source_tree/build/release}" && pwd -P)

fail() {
  echo "package check FAILED: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "== cpack -G DEB"
rm -f "$build"/banneret_*.deb
(cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack"; }
package=$(ls "$build"/banneret_*.deb)

echo "== lintian $(basename "$package")"
# lintian warns when it runs as root; the warning is about lintian, not the package.
lintian --fail-on error --tag-display-limit 0 "$package" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error "$package" >/dev/null 2>&1 || fail "lintian reports errors (above)"

echo "== the files of the package"
dpkg-deb -c "$package" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/files"
for file in /usr/games/banneret /usr/games/banneret-content-check /usr/share/games/banneret/content/Scenes/Mission1.xml \
  /usr/share/doc/banneret/copyright /usr/share/doc/banneret/changelog.gz /usr/share/man/man6/banneret.6.gz \
  /usr/share/man/man6/banneret-content-check.6.gz /usr/share/applications/org.banneret.Banneret.desktop \
  /usr/share/metainfo/org.banneret.Banneret.metainfo.xml /usr/share/icons/hicolor/scalable/apps/banneret.svg \
  /usr/share/icons/hicolor/512x512/apps/banneret.png /usr/share/icons/hicolor/16x16/apps/banneret.png; do
  grep -qxF "$file" "$scratch/files" || fail "the package lacks $file"
done
grep -q '^/usr/lib/banneret/libbanneret_.*\.so$' "$scratch/files" || fail "no private library in /usr/lib/banneret"
if grep -E '^/usr/lib/[^/]+\.so' "$scratch/files"; then fail "libraries in /usr/lib itself (above)"; fi
if grep -E '^/usr/(bin|games)/content_check$' "$scratch/files"; then fail "content_check under its build name (above)"; fi

echo "== the Depends line"
depends=$(dpkg-deb -f "$package" Depends)
for needed in fonts-dejavu-core libgl1-mesa-dri; do
  grep -qw -- "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

echo "== the packaged desktop entry and metainfo"
dpkg-deb -x "$package" "$scratch/root"
desktop-file-validate "$scratch/root/usr/share/applications/org.banneret.Banneret.desktop"
appstreamcli validate --no-net --no-color "$scratch/root/usr/share/metainfo/org.banneret.Banneret.metainfo.xml" >/dev/null ||
  fail "the packaged metainfo does not validate"

echo "== the unpacked game plays a day"
mkdir "$scratch/data"
shown=$(cd / && "$scratch/root/usr/games/banneret" --version) || fail "banneret --version exited with $?"
[ "$shown" = "Banneret $(dpkg-deb -f "$package" Version)" ] || fail "banneret --version printed \"$shown\""
(cd / && XDG_DATA_HOME=$scratch/data XDG_DATA_DIRS=$scratch/data XDG_STATE_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/data \
  "$scratch/root/usr/games/banneret" --headless --scene Mission1 --days 1 --seed 5 --data-dir "$scratch/data") >/dev/null ||
  fail "the unpacked game could not play a day"
echo "package check passed ($(basename "$package"))"
