#!/usr/bin/env bash
# The built game idling on the main menu under Xvfb with SDL's software renderer: the processor
# time the process used over a stretch of wall-clock time, from /proc/PID/stat (user + system
# ticks), as a share of one core.
#
# usage: bench/idle_cpu.sh path/to/super-shake-stack [SECONDS [X Y]]
# With X Y the pointer rests at that point of the window (100 330: over the Arcade button, which
# then glows and sparkles the whole time).
set -euo pipefail

game=$(realpath "$1")
seconds=${2:-10}
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
unset WAYLAND_DISPLAY

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

"$game" >"$work/game.log" 2>&1 &
game_pid=$!
# Past the start-up and the title fade.
sleep 3
if [ $# -ge 4 ]; then
  window=$(xdotool search --onlyvisible --name '^Super Shake Stack$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + $3)) $((Y + $4))
  sleep 1
fi

[ -d "/proc/$game_pid" ] || { echo "the game ended: $(cat "$work/game.log")" >&2; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s%N)
sleep "$seconds"
after=$(ticks)
elapsed_ns=$(($(date +%s%N) - start))
awk -v t=$((after - before)) -v hz="$hz" -v ns="$elapsed_ns" \
  'BEGIN { cpu = t / hz; wall = ns / 1e9; printf "cpu %.2f s over %.2f s: %.1f %% of one core\n", cpu, wall, 100 * cpu / wall }'
