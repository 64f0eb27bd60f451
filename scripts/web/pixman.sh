#!/usr/bin/env bash
# Builds pixman's static library with emcc: `pixman.sh SOURCE PREFIX`. Plain C paths only (no
# SIMD, OpenMP or demos); its own autotools configure, then only the library's folder.
set -euo pipefail
source="$1" prefix="$2"
cd "$source"
emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared \
  --enable-static --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 \
  --disable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon \
  --disable-arm-iwmmxt --disable-mips-dspr2 --disable-gtk --disable-libpng --disable-timers
emmake make -C pixman -j "${THREEBOARDS_WEB_JOBS:-2}" libpixman-1.la
emmake make -C pixman install-libLTLIBRARIES install-libpixmanincludeHEADERS
emmake make install-pkgconfigDATA
