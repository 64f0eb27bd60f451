#!/usr/bin/env bash
# Installs the Debian packages the project needs; only missing ones, non-interactively.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev
  libbox2d-dev libtinyxml2-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  librsvg2-dev libcairo2-dev libfreetype-dev libpixman-1-dev lame
  python3 python3-cairo python3-gi python3-gi-cairo gir1.2-rsvg-2.0 python3-freetype
  fonts-liberation fonts-dejavu-core fonts-wqy-microhei python3-fonttools
  xvfb xauth xdotool imagemagick
  strace inotify-tools
  lintian desktop-file-utils appstream
  locales
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
