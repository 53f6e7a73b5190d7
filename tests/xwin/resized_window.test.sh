#!/usr/bin/env bash
# A resized window: see resized_window.py.
exec /usr/bin/python3 -B "$(dirname "$0")/resized_window.py" "$@"
