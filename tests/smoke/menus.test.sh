#!/usr/bin/env bash
# The built game under a real X server and a window manager, walked through its menus as a
# player would: the options open, the full-screen toggle goes to fullscreen and back, the options
# are saved on closing, the high-score tables cycle with "Next", Esc asks to quit and Yes ends
# the program in order.
set -euo pipefail

game=$(realpath "$1")
python=/usr/bin/python3

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup() {
  for pid in "$game_pid" "$wm_pid" "$xvfb_pid"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  for pid in "$game_pid" "$wm_pid" "$xvfb_pid"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/game.log" ] && cat "$work/game.log" >&2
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
unset WAYLAND_DISPLAY

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
# X applies a fullscreen request only through a window manager.
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
sleep 0.5

"$game" >"$work/game.log" 2>&1 &
game_pid=$!
window_shown() { [ -n "$(xdotool search --onlyvisible --name '^Super Shake Stack$' 2>/dev/null)" ]; }
wait_for 150 window_shown || fail "no window appeared"
window=$(xdotool search --onlyvisible --name '^Super Shake Stack$' | head -n1)

# Client-area geometry and the picture's scale (fullscreen scales 640 x 480 up, aspect kept).
geometry() {
  local info
  info=$(xwininfo -id "$window")
  left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  width=$(awk '/Width:/ {print $2}' <<<"$info")
  height=$(awk '/Height:/ {print $2}' <<<"$info")
}
# Clicks at a point of the 640 x 480 picture.
click() {
  geometry
  local x=$((left + $1 * width / 640)) y=$((top + $2 * height / 480))
  xdotool mousemove "$x" "$y"
  sleep 0.15
  xdotool click 1
  sleep "${3:-0.8}"
}
key() {
  xdotool key "$1"
  sleep 0.8
}
# The picture's region x0 y0 x1 y1 as raw RGB bytes' mean difference against the title picture.
shot() {
  geometry
  import -window root -crop "${width}x${height}+${left}+${top}" -resize 640x480! "$work/$1.png"
}
differs_from_title() {
  "$python" - "$work/$1.png" "$2" "$3" "$4" "$5" "$(dirname "$0")/../../resources" <<'PY'
import sys
from PIL import Image, ImageChops
shot, box, res = Image.open(sys.argv[1]).convert("RGB"), tuple(int(v) for v in sys.argv[2:6]), sys.argv[6]
title = Image.open(f"{res}/gfx/title.jpg").convert("RGB")
diff = ImageChops.difference(shot.crop(box), title.crop(box)).convert("L").histogram()
mean = sum(i * n for i, n in enumerate(diff)) / sum(diff)
print(f"{sys.argv[1].rsplit('/', 1)[-1]}: mean difference {mean:.1f} from the title in {box}")
sys.exit(0 if mean > 20 else 1)
PY
}
settings_byte() { od -An -tu1 -j "$1" -N1 "$XDG_CONFIG_HOME/super-shake-stack/Software/byteQuarry/ShakeStack/Settings" | tr -d ' '; }

sleep 1
geometry
[ "$width" = 640 ] && [ "$height" = 480 ] || fail "the window starts at ${width} x ${height}"

# Options: the panel over the title.
click 230 437
shot options
differs_from_title options 200 40 440 420 || fail "the options panel is not shown"

# Full screen and back through the toggle.
click 261 183 1.5
geometry
[ "$width" = 1024 ] && [ "$height" = 768 ] || fail "the full-screen toggle left the window at ${width} x ${height}"
[ "$(settings_byte 1)" = 0 ] || fail "fullscreen was not saved"
click 261 183 1.5
geometry
[ "$width" = 640 ] && [ "$height" = 480 ] || fail "back from fullscreen the window is ${width} x ${height}"

# Closing the options saves them.
rm -f "$XDG_CONFIG_HOME/super-shake-stack/Software/byteQuarry/ShakeStack/Settings"
click 250 410
[ "$(settings_byte 1)" = 1 ] || fail "the options were not saved on closing"

# High scores: "Next" shows another table and four of them come back to the first.
click 230 437
click 330 345
shot scores0
differs_from_title scores0 180 40 460 420 || fail "the high-score panel is not shown"
title_of() { "$python" -c "
from PIL import Image
print(Image.open('$work/$1.png').convert('L').crop((240, 88, 400, 112)).tobytes().hex())"; }
first=$(title_of scores0)
click 270 347
shot scores1
[ "$(title_of scores1)" != "$first" ] || fail "Next did not change the table"
click 270 347
click 270 347
click 270 347
shot scores4
[ "$(title_of scores4)" = "$first" ] || fail "four times Next did not come back to the first table"

# Esc leaves the tables, then the options; on the main menu it asks to quit.
key Escape
key Escape
key Escape
shot question
differs_from_title question 230 160 410 320 || fail "Esc raised no question"
click 270 290 0.2
status=0
for ((i = 0; i < 100; i++)); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "Yes to the quit question did not end the game"
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ ! -e "$XDG_DATA_HOME/super-shake-stack/ss.dat" ] || fail "ss.dat was left behind"
echo "PASS"
