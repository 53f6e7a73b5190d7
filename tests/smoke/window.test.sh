#!/usr/bin/env bash
# The built game in a real X server: one window titled "Super Shake Stack" with a 640 x 480
# client area showing the title picture, the crash marker while it runs, a second copy that
# ends at once, and an orderly end on a window close.
set -euo pipefail

game=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

# shellcheck source=../support/x_server.sh
source "$here/../support/x_server.sh"
script_scratch

game_folders "$work"
game_video_env
# A white root shows any area the game failed to paint.
x_server_start "$work" -screen 0 1024x768x24 -wr || fail "no X server"

"$game" >"$work/game.log" 2>&1 &
game_pid=$!

find_windows() { xdotool search --onlyvisible --name '^Super Shake Stack$' 2>/dev/null || true; }
window_shown() { [ -n "$(game_window)" ]; }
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

# The title fades in; look at the screen until it is there, the pointer parked in a corner of the
# window where no button answers it.
xdotool mousemove $((left + 630)) $((top + 10))
title_shown() {
  import -window root "$work/shot.png" &&
    "$python" "$here/check_screenshot.py" "$work/shot.png" "$left" "$top" "$here/../../resources" 630 10 >"$work/check.log" 2>&1
}
wait_for 300 title_shown || fail "screenshot check: $(cat "$work/check.log")"

# A second copy asks the first to come forward and ends at once, without a window of its own.
start=$(date +%s%N)
timeout "$(scaled 10)" "$game" >"$work/second.log" 2>&1 || fail "second copy ended with status $?"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$elapsed_ms" -lt "$(scaled 5000)" ] || fail "second copy took ${elapsed_ms} ms"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy did not survive the second"
[ "$(find_windows | wc -l)" -eq 1 ] || fail "the second copy opened a window"
[ -f "$marker" ] || fail "the second copy removed the crash marker"

# Close the window as a window manager's close button would.
"$python" "$here/close_window.py" "$window"
status=0
ended() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for 100 ended || fail "the game did not end on the close"
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$work/game.log")"
[ ! -e "$marker" ] || fail "ss.dat was left behind"
echo "PASS"
