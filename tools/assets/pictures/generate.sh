#!/usr/bin/env bash
# Draws every picture into resources/gfx, the reference decode file of the picture tests,
# the review contact sheet and the desktop icons. Needs the packages of scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")"
exec /usr/bin/python3 generate.py "$@"
