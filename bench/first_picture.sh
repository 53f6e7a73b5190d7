#!/usr/bin/env bash
# Time from the exec of the built game to its first presented picture of the title, under Xvfb
# with openbox, started as a user starts it: no SDL_* variables (on a machine without a sound
# card the sound drivers then probe and retry for seconds). The game writes the wall-clock time
# of that picture when SHAKESTACK_FIRST_PICTURE is set; the script reads the same clock just
# before the exec. Each of ROUNDS starts (environment, default 5) ends with a termination signal
# before the next; the first is a first-ever start (no settings yet). Goal: under 500 ms.
#
# usage: bench/first_picture.sh [--dummy-audio] GAME
#   --dummy-audio  SDL_AUDIODRIVER=dummy, SDL's silent driver that opens at once
set -euo pipefail

dummy=0
if [ "${1:-}" = --dummy-audio ]; then
  dummy=1
  shift
fi
game=$(realpath "$1")
rounds=${ROUNDS:-5}
# shellcheck source=../tests/support/x_server.sh
source "$(dirname "$0")/../tests/support/x_server.sh"
script_scratch

game_folders "$work"
while read -r name; do unset "$name"; done < <(compgen -e | grep '^SDL_' || true)
unset WAYLAND_DISPLAY
label="no SDL variables"
if [ "$dummy" = 1 ]; then
  export SDL_AUDIODRIVER=dummy
  label="SDL_AUDIODRIVER=dummy"
fi
x_server_start "$work" --wm

figures=()
cpu=()
for ((round = 1; round <= rounds; round++)); do
  log="$work/game$round.log"
  start=$(date +%s%N)
  SHAKESTACK_FIRST_PICTURE=1 "$game" >"$log" 2>&1 &
  game_pid=$!
  shown() { grep -q '^first picture at ' "$log"; }
  wait_for 300 shown || fail "no first picture in round $round: $(cat "$log")"
  at=$(sed -n 's/^first picture at \([0-9]*\) .*/\1/p' "$log" | head -n1)
  figures+=("$(awk -v a="$at" -v s="$start" 'BEGIN { printf "%.0f", (a - s) / 1e6 }')")
  cpu+=("$(sed -n 's/^first picture at [0-9]* after \([0-9]*\) ms.*/\1/p' "$log" | head -n1)")
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
done
sorted=$(printf '%s\n' "${figures[@]}" | sort -n)
median=$(echo "$sorted" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "exec to the title's first picture, $label, load average $(cut -d' ' -f1 /proc/loadavg):" \
  "${figures[*]} ms (first-ever start first); median $median ms, worst $(echo "$sorted" | tail -n1) ms;" \
  "processor time by then ${cpu[*]} ms"
