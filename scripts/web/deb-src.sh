#!/usr/bin/env bash
# Adds deb-src entries matching the machine's own apt sources (same archives, suites and keys), so
# `apt-get source` can fetch the libraries the web build compiles. Writes one file of ours under
# /etc/apt/sources.list.d/ and names no archive itself: every address comes from the machine.
set -euo pipefail
target=/etc/apt/sources.list.d/threeboards-deb-src.sources
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

derived="$(
  {
    # deb822 files: each stanza of Types "deb" again with Types "deb-src".
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -e "$file" ] && [ "$file" != "$target" ] || continue
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && !/Enabled:[ \t]*no/ {
             gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file"
    done
    # One-line sources: every "deb" line as a deb822 stanza of Types "deb-src".
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -e "$file" ] || continue
      awk '$1 == "deb" {
             options = ""; i = 2
             if ($2 ~ /^\[/) { while ($i !~ /\]$/) { options = options " " $i; i++ } options = options " " $i; i++ }
             printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
             for (j = i + 2; j <= NF; j++) printf " %s", $j
             printf "\n"
             if (options ~ /signed-by=/) { match(options, /signed-by=[^] ]+/); printf "Signed-By: %s\n", substr(options, RSTART + 10, RLENGTH - 10) }
             printf "\n" }' "$file"
    done
  } | sed '/^#/d'
)"
if [ -z "$derived" ]; then
  echo "deb-src.sh: no deb sources found in /etc/apt; cannot fetch library sources" >&2
  exit 1
fi
if [ -f "$target" ] && [ "$(cat "$target")" = "$derived" ]; then exit 0; fi
printf '%s\n' "$derived" | "${sudo_cmd[@]}" tee "$target" >/dev/null
"${sudo_cmd[@]}" apt-get update -qq
