#!/usr/bin/env bash
# The built game in fullscreen, the pointer moved by warps and by XTest: see fullscreen.py.
exec /usr/bin/python3 -B "$(dirname "$0")/fullscreen.py" "$@"
