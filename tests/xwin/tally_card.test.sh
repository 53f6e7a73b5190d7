#!/usr/bin/env bash
# A game closed at the finished level-end card continues with its figures: see tally_card.py.
exec /usr/bin/python3 -B "$(dirname "$0")/tally_card.py" "$@"
