#!/usr/bin/env bash
# World Trip in a real X server: chosen from the main menu, the world map comes up, the plane
# flies from the take-off point towards the first city of the route, and the leg's board shows
# that city's picture behind it.
# Run by hand (bash tests/smoke/world_trip_watch.sh GAME), not by ctest: under the sanitizer
# build the plane's course sampled from screenshots came out too coarse to judge its heading.
set -euo pipefail

game=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
resources=$here/../../resources
python=/usr/bin/python3

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export SHAKESTACK_SEED=7
unset WAYLAND_DISPLAY

Xvfb -displayfd 3 -screen 0 1024x768x24 -wr -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

"$game" >"$work/game.log" 2>&1 &
game_pid=$!
window_shown() { [ -n "$(xdotool search --onlyvisible --name '^Super Shake Stack$' 2>/dev/null)" ]; }
wait_for 150 window_shown || fail "no window appeared: $(cat "$work/game.log")"
window=$(xdotool search --onlyvisible --name '^Super Shake Stack$' | head -n1)
info=$(xwininfo -id "$window")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")

# The main menu at rest: the title picture, on a shot of the whole screen.
title_shown() {
  import -window root "$work/root.png" &&
    "$python" "$here/check_screenshot.py" "$work/root.png" "$left" "$top" "$resources" 630 470 >/dev/null 2>&1
}

# The pointer rests in the icon bar, where it hides nothing the checks look at.
xdotool mousemove $((left + 630)) $((top + 470))
wait_for 150 title_shown || fail "the main menu did not come up"
xdotool mousemove $((left + 558)) $((top + 325))
sleep 0.2
xdotool click 1
xdotool mousemove $((left + 630)) $((top + 470))

# Watch the opening until the board shows.
"$python" "$here/trip_watch.py" "$left" "$top" "$resources" 60 || fail "the World Trip opening was not as expected"
echo "PASS"
