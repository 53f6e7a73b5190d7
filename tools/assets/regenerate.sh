#!/usr/bin/env bash
# Regenerates every picture, sound, the music module and the fixed data files into resources/.
# The results are committed; the game's build never runs this.
set -euo pipefail
cd "$(dirname "$0")"
bash ../../scripts/install-deps.sh
for part in data audio pictures; do
  if [ -x "$part/generate.sh" ]; then
    echo "== $part"
    "$part/generate.sh"
  fi
done
