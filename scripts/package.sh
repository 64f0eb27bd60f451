#!/usr/bin/env bash
# Builds the desktop package threeboards_<version>_<arch>.deb and the portable archive
# threeboards-<version>-linux-<arch>.tar.gz into dist/ (or --out DIR).
#   --build-dir DIR   build in DIR (default build-package/, configured fresh with Debian's hardening
#                     flags); a tree configured before is reused as it is
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-package"
out="$root/dist"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$(realpath -m "$2")"; shift 2 ;;
    --out) out="$(realpath -m "$2")"; shift 2 ;;
    *) echo "usage: $0 [--build-dir DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done
"$root/scripts/setup.sh"
packaging="$root/packaging/linux"
python=/usr/bin/python3

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTHREEBOARDS_TESTS=OFF -DTHREEBOARDS_BENCH=OFF \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
fi
cmake --build "$build" --target threeboards content -j "$(nproc 2>/dev/null || echo 2)"

program="$build/desktop/threeboards"
version="$("$program" --version | awk '{print $2}')"
arch="$(dpkg --print-architecture)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# One staged tree under /usr serves both outputs: the package takes it whole, the archive rearranges it.
stage="$scratch/deb"
share="$stage/usr/share"
install -d "$stage/usr/games" "$share/games/threeboards" "$share/applications" "$share/metainfo" \
  "$share/man/man6" "$share/doc/threeboards" "$share/lintian/overrides" "$share/icons/hicolor"
install -m 0755 "$program" "$stage/usr/games/threeboards"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/games/threeboards"
cp -r "$build/res-root/." "$share/games/threeboards/"
find "$share/games/threeboards" -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +
install -m 0644 "$packaging/threeboards.desktop" "$share/applications/threeboards.desktop"
sed "s/@VERSION@/$version/" "$packaging/com.threeboards.game.metainfo.xml" > "$share/metainfo/com.threeboards.game.metainfo.xml"
"$python" "$packaging/icons.py" "$packaging/threeboards.svg" "$share/icons/hicolor"
"$python" "$packaging/manpage.py" "$program" "$scratch/threeboards.6"
gzip -9n < "$scratch/threeboards.6" > "$share/man/man6/threeboards.6.gz"
{
  cat "$packaging/copyright.in"
  # The fonts' licences ship beside them; the copyright names each and where Debian keeps its text.
  for licence in "$build"/res-root/res/fonts/LICENSE*; do
    [ -f "$licence" ] || continue
    printf '\nFonts in /usr/share/games/threeboards/res/fonts/, licence in %s:\n' "$(basename "$licence")"
    if grep -q 'Apache License' "$licence"; then
      echo ' the Apache License 2.0 (/usr/share/common-licenses/Apache-2.0).'
    elif grep -q 'GNU GENERAL PUBLIC LICENSE' "$licence"; then
      echo ' the GNU General Public License version 2 (/usr/share/common-licenses/GPL-2), with the font exception stated there.'
    elif grep -q 'SIL OPEN FONT LICENSE' "$licence"; then
      echo ' the SIL Open Font License 1.1.'
    fi
  done
} > "$share/doc/threeboards/copyright"
printf 'threeboards (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- The Three Boards developers <developers@threeboards.invalid>  %s\n' \
  "$version" "$version" "$(date -R -d @"${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")" \
  | gzip -9n > "$share/doc/threeboards/changelog.gz"
grep -v '^#' "$packaging/lintian-overrides" | sed '/^$/d' > "$share/lintian/overrides/threeboards" || true
[ -s "$share/lintian/overrides/threeboards" ] || rm -rf "$share/lintian"

# Depends from the libraries the program links, as Debian's tools compute them.
mkdir -p "$scratch/shlibs/debian"
printf 'Source: threeboards\n\nPackage: threeboards\nArchitecture: any\n' > "$scratch/shlibs/debian/control"
depends="$(cd "$scratch/shlibs" && dpkg-shlibdeps -O -e"$stage/usr/games/threeboards" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')"
size="$(du -sk --apparent-size "$stage/usr" | cut -f1)"
install -d "$stage/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  "$packaging/control.in" > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
mkdir -p "$out"
deb="$out/threeboards_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" > /dev/null

# The portable archive: the program with its content beside it, runnable wherever it is unpacked.
name="threeboards-$version-linux-$arch"
portable="$scratch/$name"
install -d "$portable"
install -m 0755 "$stage/usr/games/threeboards" "$portable/threeboards"
cp -r "$share/games/threeboards" "$portable/res-root"
cp "$share/doc/threeboards/copyright" "$portable/COPYRIGHT"
cp "$scratch/threeboards.6" "$portable/threeboards.6"
cp "$packaging/threeboards.svg" "$portable/threeboards.svg"
cp "$packaging/README.portable" "$portable/README"
tar -C "$scratch" --owner=0 --group=0 --numeric-owner --sort=name -czf "$out/$name.tar.gz" "$name"
echo "package: $deb"
echo "package: $out/$name.tar.gz"
