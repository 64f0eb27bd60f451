#!/usr/bin/env bash
# Sets up the machine, builds Release and sanitizer trees, and runs every test in both.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

jobs="$(nproc 2>/dev/null || echo 2)"
status=0

# Every tracked C++ file as .clang-format lays it out.
if ! (cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror); then
  echo "format: the files above are not formatted (clang-format -i them)" >&2
  status=1
fi
build_and_test() {
  local dir="$1"; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@"
  cmake --build "$root/$dir" -j "$jobs"
  (cd "$root/$dir" && ctest --output-on-failure -j "$jobs" --timeout 300) || status=1
}

build_and_test build-release -DCMAKE_BUILD_TYPE=Release -DTHREEBOARDS_SANITIZE=OFF
# The desktop package and portable archive, built from the Release tree, checked and played.
python3 -B "$root/tools/packagecheck/check_package.py" --tree build-release || status=1
# The phone library and app, as far as this machine can check them without the Android SDK.
"$root/scripts/phone-check.sh" "$root/build-phone" || status=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:handle_segv=0:allow_user_segv_handler=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan.supp:print_suppressions=0}"
build_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DTHREEBOARDS_SANITIZE=ON -DTHREEBOARDS_BENCH=OFF

# Brief runs of the trial tools, so a regression in saving, bad input, the log client or the live
# counts shows here; their long runs and figures are in docs/reliability.md.
trials="$root/tools/trials"
run_trial() {
  echo "== trial: $(basename "$1") ${*:2}"
  python3 -B "$@" || status=1
}
run_trial "$trials/save_kills.py" --modes syscalls --save 2 --calls write,rename,fsync:2
run_trial "$trials/bad_input.py" --fast --jobs "$jobs"
run_trial "$trials/logserver_faults.py" --cases "never answers,odd data dir" --frames 600
run_trial "$trials/soak.py" --games 2 --aim-error 400 --seconds 900

# The web build and its page tests in headless Chromium (the replays test runs the Release tree's
# desktop program; see docs/web.md for what this costs).
if "$root/scripts/web.sh"; then
  for page_test in "$root"/tests/web/*.test.mjs; do
    echo "== page test: $(basename "$page_test")"
    node "$page_test" || status=1
  done
else
  status=1
fi

exit "$status"
