#!/usr/bin/env bash
# The built game in a real window: see real_window.py.
exec /usr/bin/python3 -B "$(dirname "$0")/real_window.py" "$@"
