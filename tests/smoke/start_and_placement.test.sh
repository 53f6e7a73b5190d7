#!/usr/bin/env bash
# The built game as a desktop starts it, where the headless tests cannot reach:
# - with no display server at all it fails: status not 0, one line on standard error, and not a
#   file written (never the console's KMS/DRM driver, where nobody would see the window);
# - under a window manager that frames the window, the saved position stays where it is from one
#   start to the next instead of moving on by the frame's width.
set -euo pipefail

game=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

# shellcheck source=../support/x_server.sh
source "$here/../support/x_server.sh"
script_scratch

game_folders "$work"

# No display: neither X11 nor Wayland, and no driver named by the user.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout "$(scaled 20)" "$game" >"$work/out.log" 2>"$work/err.log" || status=$?
[ "$status" -ne 0 ] || fail "a start without a display ended with status 0"
[ "$status" -ne 124 ] || fail "a start without a display kept running (a console video driver?)"
[ "$(wc -l <"$work/err.log")" -eq 1 ] || fail "not one line on standard error: $(cat "$work/err.log")"
grep -q "needs a graphical display" "$work/err.log" || fail "unclear message: $(cat "$work/err.log")"
written=$(find "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" -mindepth 1)
[ -z "$written" ] || fail "a failed start wrote: $written"

game_video_env
x_server_start "$work" --wm -screen 0 1024x768x24 || fail "no X server"

settings=$XDG_CONFIG_HOME/super-shake-stack/Software/byteQuarry/ShakeStack/Settings
position() { od -An -tu4 -j20 -N8 "$settings" | tr -s ' '; }
positions=()
for run in 1 2 3; do
  "$game" >"$work/game$run.log" 2>&1 &
  game_pid=$!
  window_shown() { [ -n "$(game_window)" ]; }
  wait_for 300 window_shown || fail "no window on start $run: $(cat "$work/game$run.log")"
  # The frame is up once the window manager has said how wide it is.
  framed() { xprop -id "$(game_window)" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
  wait_for 100 framed || fail "the window manager never framed the window"
  window=$(game_window)
  "$python" "$here/close_window.py" "$window"
  ended() { ! kill -0 "$game_pid" 2>/dev/null; }
  wait_for 150 ended || fail "start $run did not end on the close"
  wait "$game_pid" || fail "start $run ended with status $?: $(cat "$work/game$run.log")"
  game_pid=""
  positions+=("$(position)")
done
[ "${positions[0]}" = "${positions[1]}" ] && [ "${positions[1]}" = "${positions[2]}" ] ||
  fail "the saved position moved from start to start: ${positions[*]}"
echo "PASS (position ${positions[0]})"
