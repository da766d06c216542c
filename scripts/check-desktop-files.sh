#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates what a desktop shows of the game: the desktop entry (desktop-file-validate), the
# AppStream metainfo as the build writes it (appstreamcli, without the network), and that the
# icons and the window icon are the ones scripts/make-icons.py draws.
#     Usage: scripts/check-desktop-files.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
desktop-file-validate packaging/org.banneret.Banneret.desktop
appstreamcli validate --no-net --no-color "$build/packaging/org.banneret.Banneret.metainfo.xml"
python3 scripts/make-icons.py --check
echo "desktop entry, metainfo and icons are valid"
