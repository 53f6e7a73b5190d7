#!/usr/bin/env bash
# The built game idling on the main menu under Xvfb, started as a user starts it: no SDL_*
# variables, so it picks its own presentation path. Prints its share of one core over ROUNDS
# stretches of SECONDS (user + system ticks from /proc/PID/stat against wall-clock time), the
# lowest of them, its peak resident memory (VmHWM) and the load average beside the figures:
# other work on the machine slows the game's frames and shows in its processor time.
#
# usage: bench/idle_cpu.sh [--software-variables] GAME [SECONDS [X Y]]
#   --software-variables  start it with SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0,
#                         as the pixel-exact tests do, for comparison
#   X Y                   the pointer rests at that point of the window (100 330: over the Arcade
#                         button, which then glows and sparkles the whole time); by default it
#                         rests at 600 40, away from every button
# ROUNDS (environment, default 3) sets the number of stretches.
set -euo pipefail

software=0
if [ "${1:-}" = --software-variables ]; then
  software=1
  shift
fi
game=$(realpath "$1")
seconds=${2:-10}
pointer_x=${3:-600}
pointer_y=${4:-40}
rounds=${ROUNDS:-3}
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
# Whatever the caller's shell holds, the game sees only what a user's session would give it.
while read -r name; do unset "$name"; done < <(compgen -e | grep '^SDL_' || true)
unset WAYLAND_DISPLAY
label="no SDL variables"
if [ "$software" = 1 ]; then
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  label="SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0"
fi
x_server_start "$work" --wm

SHAKESTACK_VIDEO_INFO=1 "$game" >"$work/game.log" 2>&1 &
game_pid=$!
window_up() { [ -n "$(game_window)" ]; }
wait_for 300 window_up || {
  echo "no game window: $(cat "$work/game.log")" >&2
  exit 1
}
eval "$(xdotool getwindowgeometry --shell "$(game_window)")"
xdotool mousemove --sync $((X + pointer_x)) $((Y + pointer_y))
# Past the title fade and the first frames of the menu.
sleep 3

[ -d "/proc/$game_pid" ] || { echo "the game ended: $(cat "$work/game.log")" >&2; exit 1; }
grep -m1 'presenting through' "$work/game.log" || true
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
lowest=""
for ((round = 1; round <= rounds; round++)); do
  before=$(ticks)
  start=$(date +%s%N)
  sleep "$seconds"
  after=$(ticks)
  elapsed_ns=$(($(date +%s%N) - start))
  share=$(awk -v t=$((after - before)) -v hz="$hz" -v ns="$elapsed_ns" 'BEGIN { printf "%.2f", 100 * t / hz / (ns / 1e9) }')
  awk -v t=$((after - before)) -v hz="$hz" -v ns="$elapsed_ns" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "  cpu %.2f s over %.2f s: %.2f %% of one core (load average %s)\n", t / hz, ns / 1e9, 100 * t / hz / (ns / 1e9), load }'
  if [ -z "$lowest" ] || awk -v a="$share" -v b="$lowest" 'BEGIN { exit !(a < b) }'; then lowest=$share; fi
done
peak=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status")
echo "main menu, pointer at $pointer_x $pointer_y, $label: lowest $lowest % of one core; peak resident memory $peak MiB"
