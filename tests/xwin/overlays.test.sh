#!/usr/bin/env bash
# Boxes and panels over a game in progress, in a window and in fullscreen: see overlays.py.
exec /usr/bin/python3 -B "$(dirname "$0")/overlays.py" "$@"
