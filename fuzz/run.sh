#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for the given seconds (default 60),
# stopping at the first crash or sanitizer report. Usage: fuzz/run.sh [seconds] [target...]
# New inputs collect in build-fuzz/corpus/<target>/, crashes in build-fuzz/findings/<target>/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTHREEBOARDS_FUZZ=ON -DTHREEBOARDS_TESTS=OFF -DTHREEBOARDS_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all -j "${FUZZ_BUILD_JOBS:-2}"

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan.supp:print_suppressions=0}"

for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/logs/$target.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  seeds=()
  [ -d "$root/fuzz/corpus/$target" ] && seeds+=("$root/fuzz/corpus/$target")
  dict=()
  [ -f "$root/fuzz/dict/$target.dict" ] && dict+=("-dict=$root/fuzz/dict/$target.dict")
  echo "== $target: ${seconds}s"
  # The loaders' own lines about broken input (millions of them) are dropped; the fuzzer's and the
  # sanitizers' output is kept. Rerun a finding alone to see its lines.
  set +e
  # A layout nested past its depth limit needs about 11 kB (two spaces per level), so that target
  # takes longer inputs.
  max_len=8192
  [ "$target" = fuzz_layout ] && max_len=32768
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "$corpus" "${seeds[@]}" 2>&1 |
    grep -a -v -E '^(DEBUG|INFO|WARN|ERROR) [A-Za-z]+: ' >"$log"
  status="${PIPESTATUS[0]}"
  set -e
  if [ "$status" -ne 0 ]; then
    echo "!! $target found a fault (input in $findings/, log in $log):"
    tail -n 60 "$log"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$log" | tail -n 2
done
echo "fuzz: every target ran ${seconds}s without a fault"
