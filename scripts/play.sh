#!/usr/bin/env bash
# Installs the dependencies, makes a Release build and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSSS_TESTS=OFF -DSSS_BENCH=OFF
cmake --build build/release --target super-shake-stack -j"$(nproc)"
exec build/release/super-shake-stack
