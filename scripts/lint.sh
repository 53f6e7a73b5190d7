#!/usr/bin/env bash
# clang-tidy with the checks in .clang-tidy over every file a build compiles from src/, tests/,
# bench/ and fuzz/ (and the project headers they include); fails on any finding.
#   scripts/lint.sh [BUILD_DIR]   (default build/lint; configured here if it is not yet)
# Only the compile commands and configure-time generated headers are needed, nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/lint}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -quiet -j"$(nproc)" "$PWD/(src|tests|bench|fuzz)/" 2>/dev/null
