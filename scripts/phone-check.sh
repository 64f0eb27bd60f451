#!/usr/bin/env bash
# Checks of the phone build that run without the Android SDK or NDK: the library's sources built
# as the phone builds them (jni/, with --no-undefined against stand-in liblog/libandroid), its
# JNI names against the Java sources, the Java sources that need no SDK compiled with the JDK,
# and the app's manifest, resources and Gradle files.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-phone}"
jobs="$(nproc 2>/dev/null || echo 2)"
check="/usr/bin/python3 $root/tools/phonecheck/phonecheck.py"
java="$root/android/app/src/main/java"

# No build type: no optimisation, so the extra compile stays short.
mkdir -p "$build"
cmake -S "$root/jni" -B "$build" -G Ninja > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
if ! cmake --build "$build" -j "$jobs" > "$build/build.log" 2>&1; then
  grep -v '^\[[0-9]*/[0-9]*\] ' "$build/build.log" >&2
  echo "phonecheck: the phone library does not build or link (log: $build/build.log)" >&2
  exit 1
fi
echo "phonecheck library: $build/libthreeboards.so links with no undefined symbol"

$check bridge --java "$java" --lib "$build/libthreeboards.so" --compile-commands "$build/compile_commands.json"
$check javac --java "$java" --out "$build/java-classes"
$check project --android "$root/android"
