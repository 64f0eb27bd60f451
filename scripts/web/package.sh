#!/usr/bin/env bash
# Puts the page together in OUT: our shell, the program, one content package per set (the 1x tree,
# the labels' font among it, and the 2x twin tree), each a .data file with its loader script, and
# each language's own pictures apart: lang-CODE.data (1x) and lang-CODE-x2.data (2x), each with
# its file list lang-CODE[-x2].json, fetched by the page for the language shown.
# `package.sh RES_ROOT OUT`
set -euo pipefail
res_root="$(cd "$1" && pwd)" out="$(mkdir -p "$2" && cd "$2" && pwd)"
shell="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../web/shell" && pwd)"
packager=/usr/share/emscripten/tools/file_packager.py
[ -f "$packager" ] || packager="$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py"
cp "$out/obj/game.js" "$out/obj/game.wasm" "$shell/index.html" "$shell/bridge.js" "$out/"
rm -f "$out"/lang-*.data "$out"/lang-*.json

# The packager's --exclude takes shell patterns: the folder's own *, ? and [ are matched as written.
pattern() { local p="${1//[/[[]}"; p="${p//\*/[*]}"; printf '%s' "${p//\?/[?]}"; }
packed() { (cd "$out" && python3 "$packager" "$@" --no-node >/dev/null 2>&1); }
# A language's folder of one set: NAME.data and its file list NAME.json (the page writes the files
# itself, so the packager's loader is not kept).
language() {  # NAME FOLDER DESTINATION
  [ -d "$2" ] || return 0
  packed "$1.data" --preload "$2@$3" --separate-metadata --js-output="$1.js"
  mv "$out/$1.js.metadata" "$out/$1.json"
  rm "$out/$1.js"
}

codes=() res_languages=() x2_languages=()
for folder in "$res_root"/res/lang/*/; do [ -d "$folder" ] && codes+=("$(basename "$folder")"); done
for code in ${codes[@]+"${codes[@]}"}; do
  res_languages+=("$(pattern "$res_root/res/lang/$code")")
  x2_languages+=("$(pattern "$res_root/x2/res/lang/$code")")
done
packed res.data --preload "$res_root/res@/res" ${res_languages[@]+--exclude "${res_languages[@]}"} \
  --js-output=res.js
# The 2x set's marker lists the files its check looks for at the start: the languages' own come
# later, so the package's copy leaves them out.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
grep -v -E '^res/lang/[^/]+/' "$res_root/x2/set.txt" > "$work/set.txt"
packed x2.data --preload "$res_root/x2@/x2" "$work/set.txt@/x2/set.txt" \
  --exclude "$(pattern "$res_root/x2/set.txt")" ${x2_languages[@]+"${x2_languages[@]}"} --js-output=x2.js
for code in ${codes[@]+"${codes[@]}"}; do
  language "lang-$code" "$res_root/res/lang/$code" "/res/lang/$code"
  language "lang-$code-x2" "$res_root/x2/res/lang/$code" "/x2/res/lang/$code"
done
