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
game_pid=""
# shellcheck source=../tests/support/x_server.sh
source "$(dirname "$0")/../tests/support/x_server.sh"
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null || true
  x_server_stop
  rm -rf "$work"
}
trap cleanup EXIT

game_folders "$work"
game_video_env
x_server_start "$work"

"$game" >"$work/game.log" 2>&1 &
game_pid=$!
# Past the start-up and the title fade.
sleep 3
if [ $# -ge 4 ]; then
  window=$(game_window)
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
