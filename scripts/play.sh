#!/usr/bin/env bash
# Installs what building and playing need (no test tools), makes a Release build and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --play
. scripts/configure-flags.sh
mapfile -t flags < <(cmake_flags build/release)
cmake -S . -B build/release "${flags[@]}" -DCMAKE_BUILD_TYPE=Release -DSSS_TESTS=OFF -DSSS_BENCH=OFF
cmake --build build/release --target super-shake-stack -j"$(nproc)"
exec build/release/super-shake-stack
