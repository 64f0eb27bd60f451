#!/usr/bin/env bash
# Writes the pkg-config files the game's build looks up and a library's own install lacks, so the
# web build finds every library in PREFIX as the desktop build finds Debian's: `pc-files.sh PREFIX`.
set -euo pipefail
prefix="$1"
pc="$prefix/lib/pkgconfig"
write() {  # write NAME LIBS [REQUIRES]
  [ -f "$pc/$1.pc" ] && return 0
  printf 'prefix=%s\nName: %s\nDescription: %s for the web build\nVersion: 0\nRequires: %s\nLibs: -L${prefix}/lib %s\nCflags: -I${prefix}/include\n' \
    "$prefix" "$1" "$1" "${3:-}" "$2" >"$pc/$1.pc"
}
write box2d -lbox2d
write tinyxml2 -ltinyxml2
write pixman-1 -lpixman-1
write libcrypto -lcrypto
