#!/usr/bin/env bash
# World Trip's opening in a real window: see world_trip.py.
exec /usr/bin/python3 -B "$(dirname "$0")/world_trip.py" "$@"
