#!/usr/bin/env bash
# Runs the program in a real window under Xvfb for a few frames, full screen on a screen tall
# enough for the 2x content set. Fails when it does not end cleanly (a sanitizer tree's leak
# report ends it with 1) or when the built 2x set is refused; exit 77 (skipped) without Xvfb.
set -u
program=$1
if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
  echo "skipped: no Xvfb on this machine"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=dummy timeout -k 10 240 xvfb-run -a -s "-screen 0 1600x1400x24" \
  "$program" --fullscreen --frames 60 --data-dir "$work/data" --log "$work/game.log" >"$work/out.txt" 2>&1
code=$?
cat "$work/out.txt"
if [ "$code" -ne 0 ]; then
  echo "FAIL: the windowed run ended with $code"
  exit 1
fi
if grep -q "content set" "$work/game.log"; then
  echo "FAIL: the built 2x set was refused"
  exit 1
fi
echo "windowed run: clean"
