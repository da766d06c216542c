#!/usr/bin/env bash
# Installs the Debian packages Banneret needs to build, play and test. Safe to run again:
# it only installs what is missing. As root it calls apt-get directly, otherwise through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libgl-dev libgl1-mesa-dri libglm-dev
  libimgui-dev libstb-dev
  libpugixml-dev libssl-dev librecast-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core libfontconfig-dev
  desktop-file-utils appstream  # scripts/check-desktop-files.sh
  lintian  # scripts/package-check.sh
  xvfb xauth python3
  vorbis-tools  # scripts/music/make_music.py encodes the background tracks with oggenc
  clang-format clang-tidy
  clang libclang-rt-dev  # fuzz/run.sh: clang with libFuzzer and the sanitizer runtimes
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
