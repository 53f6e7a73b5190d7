# Sourced by the shell scripts that run the built game in a private X server (tests/smoke,
# tests/install, bench). The real-window suite in Python has the same in tests/xwin/xsession.py.
#
#   wait_for TENTHS CMD...        polls CMD every tenth of a second; fails once TENTHS tenths of a
#                                 second have passed, times the machine's patience, or at the
#                                 script's deadline
#   patience                      how many times longer than idle a wait may take on this machine
#                                 now: the load per processor, 1 to 8 (other work shares it)
#   scaled SECONDS                SECONDS times the patience, for `timeout` and time limits
#   script_deadline               the seconds the whole script may take (850), well under the
#                                 ctest limit of 900 (tests/CMakeLists.txt), so that a script too
#                                 slow for a loaded machine fails with its own message
#   script_scratch                a new scratch folder in $work, game_pid empty, and traps that end
#                                 the game and the server and remove $work however the script ends
#   fail MESSAGE...               says FAIL: MESSAGE on standard error and ends the script
#   game_folders WORK             HOME and the XDG folders under WORK, exported
#   game_video_env                SDL's software renderer without a GL-backed surface, no sound
#   x_server_start WORK [--wm] [XVFB ARGS...]
#                                 Xvfb on a free display (DISPLAY exported), 1024 x 768 unless
#                                 XVFB ARGS say otherwise; --wm adds openbox and waits until it runs;
#                                 SSS_XVFB_ARGS adds arguments (scripts/cross-test.sh turns
#                                 MIT-SHM off with it)
#   x_server_stop                 ends the window manager and the server (call from the trap)
#   game_window                   the id of the game's visible window, empty while there is none
# Functions return non-zero on failure; the caller decides what to say.

x_server_pid=""
x_wm_pid=""
script_deadline=850
script_started=$(date +%s)

script_scratch() {
  work=$(mktemp -d)
  game_pid=""
  trap script_cleanup EXIT
  trap 'exit 1' INT TERM HUP
}

script_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null || true
  x_server_stop
  # A test may leave a read-only folder behind.
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The load average lags a minute behind a load that has just begun; the processes ready to run
# now (the fourth field, less this one) do not.
patience() {
  local load running
  read -r load _ _ running _ </proc/loadavg
  awk -v load="$load" -v running="${running%/*}" -v cores="$(nproc)" \
    'BEGIN { if (running - 1 > load) load = running - 1; p = load / cores; if (p < 1) p = 1; if (p > 8) p = 8;
             printf "%d\n", p + 0.999 }'
}

scaled() { echo $(($1 * $(patience))); }

# A deadline on the clock, not a count of tries: on a busy machine each try takes longer.
wait_for() {
  local tenths=$1 end last
  shift
  end=$(($(date +%s%N) / 100000000 + tenths * $(patience)))
  last=$(((script_started + script_deadline) * 10))
  ((end < last)) || end=$last
  while :; do
    "$@" && return 0
    (($(date +%s%N) / 100000000 < end)) || return 1
    sleep 0.1
  done
}

game_folders() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/data XDG_RUNTIME_DIR=$1/runtime
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# The same pixels everywhere, and no GL driver loaded: one unloaded at exit hides its allocations
# from the leak checker of sanitizer builds, so no suppression could name them.
game_video_env() {
  export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  unset WAYLAND_DISPLAY
}

x_server_start() {
  local work=$1 wm=0
  shift
  if [ "${1:-}" = --wm ]; then
    wm=1
    shift
  fi
  [ $# -gt 0 ] || set -- -screen 0 1024x768x24
  local extra=()
  read -ra extra <<<"${SSS_XVFB_ARGS:-}"
  # -displayfd: the server picks a free display, so parallel runs never collide.
  # -noreset: otherwise the server resets when its last client leaves, and a client connecting in
  # that moment (openbox while a probe disconnects) is turned away.
  Xvfb -displayfd 3 "$@" -nolisten tcp -noreset "${extra[@]}" 3>"$work/display" 2>"$work/xvfb.log" &
  x_server_pid=$!
  wait_for 100 test -s "$work/display" || {
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
  }
  export DISPLAY=":$(head -n1 "$work/display")"
  [ "$wm" = 1 ] || return 0
  # X applies a fullscreen request and moves the focus only through a window manager.
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  x_wm_pid=$!
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for 300 wm_running || {
    echo "openbox did not start: $(cat "$work/wm.log")" >&2
    return 1
  }
}

x_server_stop() {
  local pid
  for pid in "$x_wm_pid" "$x_server_pid"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  for pid in "$x_wm_pid" "$x_server_pid"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null || true; done
  x_wm_pid=""
  x_server_pid=""
}

game_window() { xdotool search --onlyvisible --name '^Super Shake Stack$' 2>/dev/null | head -n1; }
