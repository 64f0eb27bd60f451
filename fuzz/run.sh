#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs them side by side within a total
# wall-clock budget, each stopping at its first crash or sanitizer report.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: fuzz/run.sh [--jobs N] [--budget SECONDS] [target...]

Runs every fuzz/fuzz_*.cpp target (or the ones named) for a share of the total budget, N at a
time (default 4, at most the core count). Each target gets budget / rounds seconds, where
rounds = ceil(targets / N); with 10 targets, --jobs 4 --budget 1800 gives each 600 s.
A bare number as the first argument is the budget (default 600).
New inputs collect in build-fuzz/corpus/<target>/, crashes in build-fuzz/findings/<target>/,
logs in build-fuzz/logs/<target>.log; a summary table goes to build-fuzz/logs/summary.txt.
Exit 1 when any target found a fault.
EOF
}

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
jobs=4
budget=600
targets=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --budget) budget="$2"; shift 2 ;;
    [0-9]*) budget="$1"; shift ;;
    -*) echo "fuzz/run.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
cores="$(nproc 2>/dev/null || echo 1)"
[ "$jobs" -ge 1 ] 2>/dev/null || { echo "fuzz/run.sh: --jobs must be a positive number" >&2; exit 2; }
[ "$jobs" -le "$cores" ] || jobs="$cores"

if [ "${#targets[@]}" -eq 0 ]; then
  for source in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
seconds=$(( budget / rounds ))
[ "$seconds" -ge 1 ] || seconds=1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTHREEBOARDS_FUZZ=ON -DTHREEBOARDS_TESTS=OFF -DTHREEBOARDS_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all -j "${FUZZ_BUILD_JOBS:-2}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan.supp:print_suppressions=0}"

# Inputs whose nesting depth or size matter get room to grow past the default 8 KiB: a layout
# nested past its depth limit alone takes about 11 kB (two spaces per level).
max_len_of() {
  case "$1" in
    fuzz_layout) echo 262144 ;;
    fuzz_armature|fuzz_sprite_sheet|fuzz_particles|fuzz_replay) echo 65536 ;;
    *) echo 8192 ;;
  esac
}

# Runs one target for $seconds; writes its status to logs/<target>.status.
run_target() {
  local target="$1"
  local corpus="$build/corpus/$target" findings="$build/findings/$target" log="$build/logs/$target.log"
  mkdir -p "$corpus" "$findings"
  local extra=()
  [ -d "$root/fuzz/corpus/$target" ] && extra+=("$root/fuzz/corpus/$target")
  local dict=()
  [ -f "$root/fuzz/dict/$target.dict" ] && dict+=("-dict=$root/fuzz/dict/$target.dict")
  # The loaders' own lines about broken input (millions of them) are dropped; the fuzzer's and the
  # sanitizers' output is kept. Rerun a finding alone to see its lines.
  set +e
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len_of "$target")" -print_final_stats=1 -artifact_prefix="$findings/" \
    "${dict[@]}" "$corpus" "${extra[@]}" 2>&1 </dev/null |
    grep -a -v -E '^(DEBUG|INFO|WARN|ERROR) [A-Za-z]+: ' >"$log"
  echo "${PIPESTATUS[0]}" >"$build/logs/$target.status"
}

mkdir -p "$build/logs"
echo "fuzz: ${#targets[@]} targets, $jobs at a time, ${seconds}s each (budget ${budget}s)"
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' INT TERM
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "== $target: ${seconds}s"
  run_target "$target" &
  pids+=("$!")
done
wait

summary="$build/logs/summary.txt"
failed=0
{
  printf '%-20s %8s %12s %10s %8s %s\n' target seconds executions exec/s corpus result
  for target in "${targets[@]}"; do
    log="$build/logs/$target.log"
    status="$(cat "$build/logs/$target.status" 2>/dev/null || echo 1)"
    runs="$(grep -a -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' | tail -n 1 || true)"
    speed="$(grep -a -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' | tail -n 1 || true)"
    units="$(find "$build/corpus/$target" -type f 2>/dev/null | wc -l)"
    result=clean
    [ "$status" -eq 0 ] || { result="FAULT (input in build-fuzz/findings/$target/)"; failed=1; }
    printf '%-20s %8s %12s %10s %8s %s\n' "$target" "$seconds" "${runs:-?}" "${speed:-?}" "$units" "$result"
  done
} | tee "$summary"

if [ "$failed" -ne 0 ]; then
  for target in "${targets[@]}"; do
    [ "$(cat "$build/logs/$target.status" 2>/dev/null || echo 1)" -eq 0 ] && continue
    echo "!! $target found a fault; the end of its log:"
    tail -n 40 "$build/logs/$target.log"
  done
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a fault"
