#!/usr/bin/env bash
# The built game's command line: --help and --version answer on standard output with status 0,
# a mistake gets the usage on standard error with status 2, and none of them opens a window or
# writes anything: an empty home, runtime and launch folder stay empty.
set -euo pipefail

game=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
version=$(sed -n 's/^project(SuperShakeStack VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")

# shellcheck source=../support/x_server.sh
source "$here/../support/x_server.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$work/home" "$work/runtime" "$work/tmp" "$work/launch"
chmod 700 "$work/runtime"

# Runs the game with ARGS in the empty folders; sets status, out and err. The dummy video driver
# would let a game that wrongly started run unseen, so the time limit and the listing catch it.
run() {
  status=0
  (
    cd "$work/launch"
    unset XDG_CONFIG_HOME XDG_DATA_HOME DISPLAY WAYLAND_DISPLAY
    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    exec timeout "$(scaled 20)" "$game" "$@"
  ) >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  [ "$status" -ne 124 ] || fail "'$*' started the game"
  left=$(find "$work/home" "$work/runtime" "$work/tmp" "$work/launch" -mindepth 1)
  [ -z "$left" ] || fail "'$*' wrote: $left"
}

for help in --help -h; do
  run "$help"
  [ "$status" -eq 0 ] || fail "$help ended with status $status: $err"
  [[ "$out" == "Usage: super-shake-stack "* ]] || fail "$help printed: $out"
  [ -z "$err" ] || fail "$help wrote to standard error: $err"
done

run --version
[ "$status" -eq 0 ] || fail "--version ended with status $status: $err"
[ "$out" = "Super Shake Stack $version" ] || fail "--version printed '$out', not version $version"
[ -z "$err" ] || fail "--version wrote to standard error: $err"

for wrong in --bogus -x level2; do
  run "$wrong"
  [ "$status" -eq 2 ] || fail "$wrong ended with status $status"
  [ -z "$out" ] || fail "$wrong wrote to standard output: $out"
  [[ "$err" == *"'$wrong'"*"Usage: super-shake-stack "* ]] || fail "$wrong printed: $err"
done

# A recorded game plays again without a window to the end it recorded; a file that is not one
# is refused with status 2.
replay=$here/../data/replays/arcade_planner.ssr
run --verify-replay "$replay"
[ "$status" -eq 0 ] || fail "--verify-replay ended with status $status: $err"
[[ "$out" == "mode: Arcade"* ]] || fail "--verify-replay printed: $out"
run --verify-replay "$game"
[ "$status" -eq 2 ] || fail "--verify-replay of the game itself ended with status $status"
[[ "$err" == *"not a replay"* ]] || fail "--verify-replay of the game itself said: $err"

# An argument that would command the terminal reaches it escaped.
run $'--x\e]0;owned\a\e[2J'
[ "$status" -eq 2 ] || fail "an argument with escape sequences ended with status $status"
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$work/err" && fail "control bytes reached the terminal: $err"
[[ "$err" == *"'--x\x1B]0;owned\x07\x1B[2J'"* ]] || fail "the argument was shown as: $err"

# A help nobody could read is no success.
status=0
HOME=$work/home "$game" --help >/dev/full 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "--help into a full device ended with status $status"
echo "PASS"
