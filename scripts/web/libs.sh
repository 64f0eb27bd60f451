#!/usr/bin/env bash
# Builds the libraries the web build links, with emcc, from Debian's source packages, once, into a
# cache outside the clone. The prefix is keyed by the packages' versions, emcc's version and this
# recipe, so a change of any of them builds a fresh prefix. Prints the prefix on its last line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${THREEBOARDS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/threeboards-web}"
jobs="${THREEBOARDS_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ "$jobs" -gt 4 ] && jobs=4
export THREEBOARDS_WEB_JOBS="$jobs"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emcc's JS optimiser finds acorn there

# Debian source package of each library, in build order (SDL2 first; freetype before SDL2_ttf).
packages=(libsdl2 libsdl2-image freetype libsdl2-ttf libsdl2-mixer box2d tinyxml2 pixman openssl)

version_of() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1; }
versions=""
for package in "${packages[@]}"; do
  version="$(version_of "$package")"
  [ -n "$version" ] || { "$here/deb-src.sh"; version="$(version_of "$package")"; }
  [ -n "$version" ] || { echo "libs.sh: no source package $package" >&2; exit 1; }
  versions+="$package=$version "
done
key="$( { echo "$versions"; emcc --version | head -n 1; cat "${BASH_SOURCE[0]}"; } | sha256sum | cut -c1-16)"
prefix="$cache/libs-$key"
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

work="$cache/src-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/lib/pkgconfig"
# -Os: a browser downloads the code before it runs it.
export CFLAGS="-Os" CXXFLAGS="-Os"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
log="$work/build.log"
echo "libs.sh: building the web libraries into $prefix (log: $log)" >&2

fetch() {  # fetch PACKAGE=VERSION: unpacks the source (Debian's patches applied), prints its directory
  local package="${1%%=*}" version="${1#*=}" upstream
  upstream="${version#*:}"; upstream="${upstream%-*}"
  (cd "$work" && apt-get source --download-only -qq "$package=$version" >>"$log" 2>&1 || true)
  if (cd "$work" && dpkg-source -x "${package}_${version#*:}.dsc" "$package" >>"$log" 2>&1); then
    echo "$work/$package"
  elif [ -f "$work/${package}_${upstream}.orig.tar.gz" ] || [ -f "$work/${package}_${upstream}.orig.tar.xz" ]; then
    # The archive served the upstream tarball but not Debian's part: build upstream's source.
    echo "libs.sh: $package: Debian's changes not available, building its upstream source" >&2
    mkdir -p "$work/$package" && tar -xf "$work/${package}_${upstream}".orig.tar.* -C "$work/$package" --strip-components=1
    echo "$work/$package"
  else
    return 1
  fi
}
cmake_lib() {  # cmake_lib SOURCE_DIR ARGS...
  local source="$1"; shift
  emcmake cmake -S "$source" -B "$source/build-web" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  cmake --build "$source/build-web" -j "$jobs" >>"$log" 2>&1
  cmake --install "$source/build-web" >>"$log" 2>&1
}
step() { echo "libs.sh: $1" >&2; }

for entry in $versions; do
  package="${entry%%=*}"
  step "$entry"
  source="$(fetch "$entry")" || { echo "libs.sh: could not fetch $entry (see $log)" >&2; exit 1; }
  case "$package" in
    libsdl2)
      # SDL's own conversions (UTF-8/16/32, UCS-2/4, Latin-1) cover what the mixer's tags need;
      # the C library's iconv would bring every legacy code page's table (0.13 MB gzipped).
      cmake_lib "$source" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
        -DSDL_THREADS=OFF -DSDL_SYSTEM_ICONV=OFF ;;
    libsdl2-image)
      cmake_lib "$source" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF ;;
    freetype)
      cmake_lib "$source" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    libsdl2-ttf)
      cmake_lib "$source" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" ;;
    libsdl2-mixer)
      cmake_lib "$source" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
        -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF ;;
    box2d)
      cmake_lib "$source" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
        -DBOX2D_BUILD_DOCS=OFF ;;
    tinyxml2)
      cmake_lib "$source" -Dtinyxml2_BUILD_TESTING=OFF ;;
    pixman)
      "$here/pixman.sh" "$source" "$prefix" >>"$log" 2>&1 ;;
    openssl)
      # libcrypto alone, in portable C: no assembler, threads, engines or shared objects.
      (cd "$source" && ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine \
          no-tests no-ui-console no-afalgeng no-sock no-secure-memory --prefix="$prefix" \
          --libdir=lib CC=emcc AR=emar RANLIB=emranlib >>"$log" 2>&1 &&
        make -j "$jobs" build_generated libcrypto.a >>"$log" 2>&1 &&
        cp libcrypto.a "$prefix/lib/" && cp -r include/openssl "$prefix/include/") ;;
  esac
done
"$here/pc-files.sh" "$prefix"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
