#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it. Without a display it plays one seeded game
# by itself headless (cover, throws, revive offer, game over, then it leaves) and writes
# screenshots to build-release/screenshots/. Extra arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build-release" -j "$(nproc 2>/dev/null || echo 2)" --target threeboards
program="$root/build-release/desktop/threeboards"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shots="$root/build-release/screenshots"
  # A fresh save each run, so that the same seed replays the same game.
  data="$root/build-release/autoplay-data"
  rm -rf "$data"
  mkdir -p "$shots" "$data"
  rm -f "$shots"/frame-*.png
  echo "play: no display; playing headless, screenshots in $shots" >&2
  # A game lasts a few thousand frames; --frames only bounds a run that would not end.
  exec "$program" --headless --autoplay --games 1 --seed 1 --frames 30000 --data-dir "$data" \
    --screenshot "$shots" --every 120 "$@"
fi
exec "$program" "$@"
