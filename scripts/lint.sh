#!/usr/bin/env bash
# clang-tidy with the checks in .clang-tidy over every file a build compiles from src/, tests/,
# bench/ and fuzz/ (and the project headers they include); fails on any finding.
#   scripts/lint.sh [BUILD_DIR]   (default build/lint; configured here if it is not yet)
# Only the compile commands and configure-time generated headers are needed, nothing is built.
# One clang-tidy per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in clang-tidy-14 run-clang-tidy-14; do
  if ! command -v "$tool" >/dev/null; then
    echo "lint: $tool is missing; install the package clang-tidy-14 (scripts/install-deps.sh does)" >&2
    exit 1
  fi
done
build=${1:-build/lint}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -quiet -j"$(nproc)" "$PWD/(src|tests|bench|fuzz)/" 2>/dev/null
