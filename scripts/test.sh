#!/usr/bin/env bash
# Installs the dependencies, checks the formatting (.clang-format), then builds and runs every
# test twice: a plain Release build (what players, packagers and the benchmarks get, so
# optimiser-only warnings show here) and one under AddressSanitizer + UndefinedBehaviorSanitizer.
# Warnings are errors in both. Between the two, clang-tidy (scripts/lint.sh) reads every file the
# Release build compiled; a finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

echo "Checking the formatting (clang-format-14; fix with clang-format-14 -i FILE)"
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
  xargs -0 -P"$jobs" -n 40 clang-format-14 --dry-run --Werror

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DSSS_WERROR=ON "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run_suite build/test -DCMAKE_BUILD_TYPE=Release
bash scripts/lint.sh build/test
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  run_suite build/test-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSSS_SANITIZE=ON -DSSS_BENCH=OFF
