#!/usr/bin/env bash
# Longer fuzzing campaigns: scripts/fuzz.sh [--save-corpus] TARGET [SECONDS] [extra libFuzzer flags]
# Builds fuzz_TARGET with clang-14 under ASan + UBSan and runs it, seeded by the committed corpus
# fuzz/corpus/TARGET. New inputs land in fuzz/artifacts/corpus/TARGET (not committed), or with
# --save-corpus in fuzz/corpus/TARGET itself; crashes in fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
save=0
if [ "${1:-}" = --save-corpus ]; then
  save=1
  shift
fi
target=${1:?usage: scripts/fuzz.sh [--save-corpus] TARGET [SECONDS] [libFuzzer flags], e.g. gif}
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
bash scripts/install-deps.sh
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSSS_SANITIZE=ON -DSSS_FUZZ=ON -DSSS_BENCH=OFF
cmake --build build-fuzz --target "fuzz_$target" -j"$(nproc)"
mkdir -p "fuzz/corpus/$target" fuzz/artifacts
# libFuzzer writes new inputs into the first folder it is given and only reads the others.
corpora=("fuzz/corpus/$target")
if ((!save)); then
  mkdir -p "fuzz/artifacts/corpus/$target"
  corpora=("fuzz/artifacts/corpus/$target" "fuzz/corpus/$target")
fi
exec build-fuzz/fuzz/"fuzz_$target" -max_total_time="$seconds" -artifact_prefix=fuzz/artifacts/ \
  "$@" "${corpora[@]}"
