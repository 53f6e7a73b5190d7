#!/usr/bin/env bash
# Regenerates the fixed data files: resources/config.txt, menu.txt and sounds.txt.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
res="$here/../../../resources"
py=/usr/bin/python3
cd "$here"
"$py" make_config.py "$res/config.txt"
"$py" make_menu.py "$res/menu.txt"
"$py" make_sounds.py "$res/sounds.txt"
