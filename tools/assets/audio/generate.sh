#!/usr/bin/env bash
# Regenerates the sound effects (resources/sfx/*.ogg) and the music module (resources/sfx/shakestack.it).
# Deterministic: the same sources give byte-identical files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sfx="$here/../../../resources/sfx"
py=/usr/bin/python3
mkdir -p "$sfx"
cd "$here"
"$py" -B make_effects.py "$sfx"
"$py" -B make_module.py "$sfx/shakestack.it"
