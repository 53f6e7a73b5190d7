#!/usr/bin/env bash
# Every libFuzzer target in turn: scripts/fuzz-all.sh [SECONDS_PER_TARGET] [PARALLEL]
# Builds fuzz/fuzz_*.cpp with clang-14 under ASan + UBSan (leak checks on), runs each target for
# SECONDS_PER_TARGET (default 600) with PARALLEL targets at a time (default: one per core), then
# prints executions and findings per target. New inputs go to fuzz/artifacts/corpus/TARGET (the
# committed corpus in fuzz/corpus/TARGET seeds the run and is not written to); crashes, leaks,
# timeouts and undefined behaviour land as fuzz/artifacts/TARGET-*. Exits 1 when anything was found.
# SSS_FUZZ_BUILD names another build folder (default build-fuzz, shared with scripts/fuzz.sh; kept
# out of build/, where a build's own fuzz/ folder would clash with it).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
parallel=${2:-$(nproc)}
build=${SSS_FUZZ_BUILD:-build-fuzz}

bash scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSSS_SANITIZE=ON -DSSS_FUZZ=ON -DSSS_BENCH=OFF >/dev/null
targets=()
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("${name#fuzz_}")
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

logs=fuzz/artifacts/logs
mkdir -p "$logs"
# UBSan findings must stop the run and leave an artifact like any crash.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run_target() {
  local target=$1
  mkdir -p "fuzz/artifacts/corpus/$target"
  rm -f fuzz/artifacts/"$target"-*
  local status=0
  "$build"/fuzz/"fuzz_$target" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="fuzz/artifacts/$target-" "fuzz/artifacts/corpus/$target" "fuzz/corpus/$target" \
    >"$logs/$target.log" 2>&1 || status=$?
  echo "$status" >"$logs/$target.status"
  # Processor seconds, user + system, of the fuzzer this subshell ran: on a busy machine the
  # wall-clock time says little about how much fuzzing was done. `times` must not run in a pipe
  # or a command substitution: those subshells have no children of their own to report.
  times >"$logs/$target.times"
  awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } print int(t) }' \
    "$logs/$target.times" >"$logs/$target.cpu"
}

running=0
for target in "${targets[@]}"; do
  if ((running >= parallel)); then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzzing $target for ${seconds} s"
  run_target "$target" &
  running=$((running + 1))
done
wait

found=0
printf '\n%-10s %14s %10s %8s %9s %s\n' target executions exec/s cpu-s added findings
for target in "${targets[@]}"; do
  log=$logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
  fresh=$(find "fuzz/artifacts/corpus/$target" -type f | wc -l)
  findings=$(find fuzz/artifacts -maxdepth 1 -type f -name "$target-*" -printf '%f ' | sed 's/ $//')
  status=$(cat "$logs/$target.status")
  if [ -n "$findings" ] || [ "$status" != 0 ]; then
    found=1
    [ -n "$findings" ] || findings="exit status $status, see $log"
  fi
  cpu=$(cat "$logs/$target.cpu" 2>/dev/null || true)
  printf '%-10s %14s %10s %8s %9s %s\n' "$target" "${runs:-?}" "${rate:-?}" "${cpu:-?}" "$fresh" "${findings:-none}"
done
echo "logs in $logs; merge new inputs with: $build/fuzz/fuzz_TARGET -merge=1 fuzz/corpus/TARGET fuzz/artifacts/corpus/TARGET"
exit "$found"
