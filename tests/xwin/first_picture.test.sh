#!/usr/bin/env bash
# The title at once, whatever the sound card: see first_picture.py.
exec /usr/bin/python3 -B "$(dirname "$0")/first_picture.py" "$@"
