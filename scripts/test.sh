#!/usr/bin/env bash
# Installs the dependencies, checks the formatting (.clang-format), then builds and runs every
# test twice: a plain Release build (what players, packagers and the benchmarks get, so
# optimiser-only warnings show here) and one under AddressSanitizer + UndefinedBehaviorSanitizer.
# Warnings are errors in both. Beside the Release tests, clang-tidy (scripts/lint.sh) reads every
# file the Release build compiled; a finding fails the run.
#   scripts/test.sh           the whole run (what .ci/run does)
#   scripts/test.sh --quick   the Release build and every test, no formatting, lint or sanitizers
# Each step's time is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
case ${1:-} in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
. scripts/configure-flags.sh
jobs=$(nproc)
times=()

# step NAME CMD...: runs CMD and keeps its wall-clock time for the summary.
step() {
  local name=$1 started=$SECONDS; shift
  "$@"
  times+=("$(printf '%-28s %5d s' "$name" $((SECONDS - started)))")
}

summary() {
  echo
  echo "Time per step (load now: $(cut -d' ' -f1-3 /proc/loadavg)):"
  printf '  %s\n' "${times[@]}"
}

step "dependencies" bash scripts/install-deps.sh

check_format() {
  echo "Checking the formatting (clang-format-14; fix with clang-format-14 -i FILE)"
  find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
    xargs -0 -P"$jobs" -n 40 clang-format-14 --dry-run --Werror
}
((quick)) || step "formatting" check_format

configure() {
  local dir=$1; shift
  local flags
  mapfile -t flags < <(cmake_flags "$dir")
  cmake -S . -B "$dir" "${flags[@]}" -DSSS_WERROR=ON "$@"
}

build_suite() {
  local name=$1 dir=$2; shift 2
  step "$name: configure" configure "$dir" "$@"
  step "$name: build" cmake --build "$dir" -j"$jobs"
}

run_tests() {
  ctest --test-dir "$1" --output-on-failure -j"$jobs"
}

# The Release tests with clang-tidy beside them, niced: the windowed tests run one at a time and
# leave a processor mostly idle, which clang-tidy takes without slowing the tests. clang-tidy
# reads the Release build's compile commands, so it needs no configure of its own.
tests_and_lint() {
  local log status=0
  log=$(mktemp)
  nice -n 10 bash scripts/lint.sh build/test >"$log" 2>&1 &
  local lint=$!
  run_tests build/test || status=$?
  local lint_status=0
  wait "$lint" || lint_status=$?
  echo "clang-tidy (scripts/lint.sh build/test):"
  cat "$log"
  rm -f "$log"
  ((lint_status == 0)) || echo "clang-tidy found something (exit status $lint_status)"
  ((status == 0 && lint_status == 0))
}

trap summary EXIT
build_suite release build/test -DCMAKE_BUILD_TYPE=Release
if ((quick)); then
  step "release: tests" run_tests build/test
  exit 0
fi
step "release: tests + clang-tidy" tests_and_lint
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
build_suite sanitizers build/test-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSSS_SANITIZE=ON -DSSS_BENCH=OFF
step "sanitizers: tests" run_tests build/test-sanitize
