#!/usr/bin/env bash
# Puts the page together in OUT: our shell, the program, and one content package per set (the 1x
# tree, the labels' font among it, and the 2x twin tree), each a .data file with its loader script.
# `package.sh RES_ROOT OUT`
set -euo pipefail
res_root="$(cd "$1" && pwd)" out="$(mkdir -p "$2" && cd "$2" && pwd)"
shell="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../web/shell" && pwd)"
packager=/usr/share/emscripten/tools/file_packager.py
[ -f "$packager" ] || packager="$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py"
cp "$out/obj/game.js" "$out/obj/game.wasm" "$shell/index.html" "$shell/bridge.js" "$out/"
(cd "$out" && python3 "$packager" res.data --preload "$res_root/res@/res" --js-output=res.js --no-node >/dev/null 2>&1)
(cd "$out" && python3 "$packager" x2.data --preload "$res_root/x2@/x2" --js-output=x2.js --no-node >/dev/null 2>&1)
