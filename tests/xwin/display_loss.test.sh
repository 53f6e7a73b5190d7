#!/usr/bin/env bash
# The X server killed under a running game: see display_loss.py.
exec /usr/bin/python3 -B "$(dirname "$0")/display_loss.py" "$@"
