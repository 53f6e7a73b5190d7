#!/usr/bin/env bash
# Longer fuzzing campaigns: scripts/fuzz.sh TARGET [SECONDS] [extra libFuzzer flags]
# Builds fuzz_TARGET with clang-14 under ASan + UBSan and runs it on its corpus; new inputs land in
# fuzz/corpus/TARGET, crashes in fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target name, e.g. gif}
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
bash scripts/install-deps.sh
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSSS_SANITIZE=ON -DSSS_FUZZ=ON -DSSS_BENCH=OFF
cmake --build build-fuzz --target "fuzz_$target" -j"$(nproc)"
mkdir -p "fuzz/corpus/$target" fuzz/artifacts
exec build-fuzz/fuzz/"fuzz_$target" -max_total_time="$seconds" -artifact_prefix=fuzz/artifacts/ \
  "$@" "fuzz/corpus/$target"
