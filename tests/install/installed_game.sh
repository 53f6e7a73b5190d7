#!/usr/bin/env bash
# Installs the build into a fresh prefix as a packager would, validates the launcher, the
# software-centre entry and the manual page, runs the installed game from a read-only prefix and
# checks where it wrote, then uninstalls.
# usage: installed_game.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$(realpath "$1")
source_dir=$(realpath "$2")
python=/usr/bin/python3
id=org.example.SuperShakeStack

# shellcheck source=../support/x_server.sh
source "$source_dir/tests/support/x_server.sh"
script_scratch

# Names, sizes, times and modes of everything under a folder: equal listings mean untouched.
listing() { find "$1" -printf '%p %s %T@ %m\n' | sort; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"

expected=(
  bin/super-shake-stack
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/man/man6/super-shake-stack.6
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/super-shake-stack.png")
done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
[ -x "$prefix/bin/super-shake-stack" ] || fail "the installed game is not executable"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
# The tree check also finds the launcher and the icon the entry names.
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"

# The entry carries the version the build was made with.
version=$(sed -n 's/^project(SuperShakeStack VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $version"

# The manual page renders without a single warning and names the same version.
MANWIDTH=80 man --warnings=w -l "$prefix/share/man/man6/super-shake-stack.6" >"$work/man.txt" 2>"$work/man.log" ||
  fail "man -l: $(cat "$work/man.log")"
[ ! -s "$work/man.log" ] || fail "man -l warned: $(cat "$work/man.log")"
grep -q "Super Shake Stack $version" "$work/man.txt" || fail "the manual page does not name version $version"

# A read-only prefix, an empty home with no XDG variables, and a read-only launch folder.
chmod -R a-w "$prefix"
before=$(listing "$prefix")
launch=$work/launch
home=$work/home
mkdir -p "$launch" "$home" "$work/runtime"
chmod 700 "$work/runtime"
chmod a-w "$launch"

x_server_start "$work" || fail "no X server"

(
  cd "$launch"
  unset XDG_CONFIG_HOME XDG_DATA_HOME
  export HOME=$home XDG_RUNTIME_DIR=$work/runtime
  game_video_env
  exec "$prefix/bin/super-shake-stack"
) >"$work/game.log" 2>&1 &
game_pid=$!

marker=$home/.local/share/super-shake-stack/ss.dat
game_up() { [ -f "$marker" ] && [ -n "$(game_window)" ]; }
wait_for 150 game_up || fail "the installed game did not come up: $(cat "$work/game.log")"

"$python" "$source_dir/tests/smoke/close_window.py" "$(game_window)"
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for 150 game_ended || fail "the game did not end on the close"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$work/game.log")"

# The game's files went to the XDG folders under the home, nothing else into it.
[ -s "$home/.config/super-shake-stack/Software/byteQuarry/ShakeStack/Settings" ] ||
  fail "no settings under ~/.config/super-shake-stack"
[ "$(ls -A "$home")" = $'.config\n.local' ] || fail "the home folder holds: $(ls -A "$home" | tr '\n' ' ')"
[ "$(ls -A "$home/.config")" = super-shake-stack ] || fail "~/.config holds: $(ls -A "$home/.config")"
[ "$(ls -A "$home/.local")" = share ] || fail "~/.local holds: $(ls -A "$home/.local")"
[ "$(ls -A "$home/.local/share")" = super-shake-stack ] || fail "~/.local/share holds: $(ls -A "$home/.local/share")"
[ -z "$(ls -A "$launch")" ] || fail "the launch folder holds: $(ls -A "$launch")"
[ "$(listing "$prefix")" = "$before" ] || fail "the installed tree changed while the game ran"

chmod -R u+w "$prefix"
cmake --build "$build" --target uninstall >"$work/uninstall.log" || fail "uninstall: $(cat "$work/uninstall.log")"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "left after the uninstall: $left"
echo "PASS"
