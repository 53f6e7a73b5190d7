#!/usr/bin/env bash
# The menus in a real window: see menus.py.
exec /usr/bin/python3 -B "$(dirname "$0")/menus.py" "$@"
