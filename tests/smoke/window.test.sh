#!/usr/bin/env bash
# The built game in a real X server: one window titled "Super Shake Stack" with a 640 x 480
# client area showing the title picture, the crash marker while it runs, a second copy that
# ends at once, and an orderly end on a window close.
set -euo pipefail

game=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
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

# Waits up to $1 tenths of a second for the command that follows to succeed.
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
# Software rendering without a GL-backed window surface, as on a machine without a GPU: the run is
# the same everywhere, and no GL driver is loaded (one unloaded at exit hides its allocations from
# the leak checker of sanitizer builds, so no suppression could name them).
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
unset WAYLAND_DISPLAY

# A private server on a free display; a white root shows any area the game failed to paint.
Xvfb -displayfd 3 -screen 0 1024x768x24 -wr -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

"$game" >"$work/game.log" 2>&1 &
game_pid=$!

find_windows() { xdotool search --onlyvisible --name '^Super Shake Stack$' 2>/dev/null || true; }
window_shown() { [ -n "$(find_windows)" ]; }
wait_for 150 window_shown || fail "no window appeared: $(cat "$work/game.log")"
windows=$(find_windows)
[ "$(wc -l <<<"$windows")" -eq 1 ] || fail "more than one game window: $windows"
window=$windows

geometry=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
[ "$width" = 640 ] && [ "$height" = 480 ] || fail "client area is ${width} x ${height}"

marker=$XDG_DATA_HOME/super-shake-stack/ss.dat
[ "$(od -An -tu1 "$marker" | tr -s ' ')" = " 4 19 25 40" ] || fail "crash marker missing or wrong"

# The title fades in within a quarter of a second; then look at the screen, the pointer parked
# in a corner of the window where no button answers it.
xdotool mousemove $((left + 630)) $((top + 10))
sleep 1
import -window root "$work/shot.png"
"$python" "$here/check_screenshot.py" "$work/shot.png" "$left" "$top" "$here/../../resources" 630 10 ||
  fail "screenshot check"

# A second copy asks the first to come forward and ends at once, without a window of its own.
start=$(date +%s%N)
timeout 10 "$game" >"$work/second.log" 2>&1 || fail "second copy ended with status $?"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$elapsed_ms" -lt 5000 ] || fail "second copy took ${elapsed_ms} ms"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy did not survive the second"
[ "$(find_windows | wc -l)" -eq 1 ] || fail "the second copy opened a window"
[ -f "$marker" ] || fail "the second copy removed the crash marker"

# Close the window as a window manager's close button would.
"$python" "$here/close_window.py" "$window"
status=0
for ((i = 0; i < 100; i++)); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end on the close"
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$work/game.log")"
[ ! -e "$marker" ] || fail "ss.dat was left behind"
echo "PASS"
