#!/usr/bin/env bash
# The web build: sets up what is missing (emscripten, chromium, node packages), builds the
# libraries from Debian's sources once into a cache outside the clone, and builds build-web/ (our
# page, game.js, game.wasm, one content package per set). `--serve [PORT]` then serves it on
# 127.0.0.1 and prints the address. See docs/web.md.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-web"
serve="" port=8619
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1; if [ "${2:-}" ] && [ "${2#-}" = "$2" ]; then port="$2"; shift; fi ;;
    *) echo "usage: scripts/web.sh [--serve [PORT]]" >&2; exit 2 ;;
  esac
  shift
done
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emcc's JS optimiser finds acorn there
jobs="$(nproc 2>/dev/null || echo 2)"; [ "$jobs" -gt 4 ] && jobs=4

missing=()
for tool in emcc:emscripten chromium:chromium node:nodejs npm:npm dpkg-source:dpkg-dev; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
"$root/scripts/web/deb-src.sh"
(cd "$root/tests/web" && [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund --silent)

prefix="$("$root/scripts/web/libs.sh" | tail -n 1)"

# The content tree comes from the desktop build's content stages (plain Python, no compiler).
host="$root/build-release"
[ -f "$host/build.ninja" ] || cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$host" --target content -j "$jobs" >/dev/null

# A new library prefix (a changed recipe or source version) must not find the old one's libraries
# through CMake's cached paths.
cmake_cache="$out/obj/CMakeCache.txt"
if [ -f "$cmake_cache" ] && ! grep -qxF "THREEBOARDS_WEB_LIBS:PATH=$prefix" "$cmake_cache"; then
  rm -f "$cmake_cache"
fi
# -Os: the download counts more than the last percent of speed (docs/web.md, "Figures").
emcmake cmake -S "$root/web" -B "$out/obj" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DTHREEBOARDS_WEB_LIBS:PATH="$prefix" >/dev/null
cmake --build "$out/obj" -j "$jobs"
"$root/scripts/web/package.sh" "$host/res-root" "$out"

if [ -n "$serve" ]; then
  echo "serving http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
