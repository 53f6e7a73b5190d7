#!/usr/bin/env bash
# What a player on Debian 12 does with the package, in a freshly bootstrapped Debian 12:
# `apt-get install ./super-shake-stack_*.deb`, the game started as the launcher starts it by a
# user with an empty home, then `apt-get purge`. Checks that the package asks for exactly the
# libraries the game loads, that it holds what `cmake --install` puts down, that the installed
# game shows its title, that the purge leaves none of its files and autoremove none of the
# packages it brought (the player's own files stay).
#
# usage: package_in_chroot.sh [PACKAGE_DIR]
#   PACKAGE_DIR holds what scripts/package-deb.sh made; without it the script runs
#   scripts/package-deb.sh into build/package first.
# Needs root (debootstrap, chroot, mount) and the Debian mirror. Environment:
#   CHROOT_PARENT   where the chroot is made (default build/ of this tree)
#   DEBIAN_MIRROR   default http://deb.debian.org/debian
#   KEEP_CHROOT=1   leaves the chroot and the work folder for a look afterwards
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
python=/usr/bin/python3
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
id=org.example.SuperShakeStack
started=$(date +%s)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { echo "== $* ($(($(date +%s) - started)) s)"; }

[ "$(id -u)" -eq 0 ] || fail "needs root for debootstrap, chroot and mount"

if [ $# -ge 1 ]; then
  package_dir=$(realpath "$1")
else
  step "building the package"
  bash "$source_dir/scripts/package-deb.sh" "$source_dir/build/package"
  package_dir=$source_dir/build/package
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
debs=("$package_dir"/super-shake-stack_*_"$arch".deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "want one package in $package_dir, found: ${debs[*]}"
fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
cmake_build=$package_dir/super-shake-stack-$version/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
[ -f "$cmake_build/cmake_install.cmake" ] || fail "no CMake build of the package at $cmake_build"

parent=${CHROOT_PARENT:-$source_dir/build}
mkdir -p "$parent"
work=$(mktemp -d "$parent/package-test.XXXXXX")
root=$work/root
game_pid=""
# shellcheck source=../support/x_server.sh
source "$source_dir/tests/support/x_server.sh"
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null || true
  x_server_stop
  mountpoint -q "$root/proc" && umount "$root/proc"
  if [ "${KEEP_CHROOT:-0}" = 1 ]; then
    echo "kept: $work"
  elif findmnt -rn -o TARGET | grep -q "^$root/"; then
    # Never delete through a mount into the host.
    echo "left $work: something is still mounted under it" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
installed_packages() { in_root dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort; }
# Paths only: what dpkg and the libraries' maintainer scripts rewrite in place (ld.so.cache,
# passwd) is the system's own housekeeping.
system_listing() { (cd "$root" && find usr etc opt -xdev | sort); }

step "bootstrapping Debian 12 (minbase) into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  fail "debootstrap: $(tail -n 20 "$work/debootstrap.log")"
# A player's system has its updates.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
mount -t proc proc "$root/proc"
in_root apt-get update -qq >"$work/update.log" 2>&1 || fail "apt-get update: $(cat "$work/update.log")"
# The player exists before the package comes: making a user leaves files of its own in /etc.
in_root useradd --no-create-home --home-dir /home/player --shell /bin/bash player
uid=$(in_root id -u player)
gid=$(in_root id -g player)
home=$root/home/player
mkdir -p "$home" "$root/run/user/$uid"
chown "$uid:$gid" "$home" "$root/run/user/$uid"
chmod 700 "$root/run/user/$uid"
packages_before=$(installed_packages)
system_before=$(system_listing)

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
# For the report: how much of what comes is the libraries' recommendations.
bare=$(in_root sh -c "cd /tmp && apt-get install -s --no-install-recommends ./$(basename "$deb")" | grep -c '^Inst ')
in_root sh -c "cd /tmp && apt-get install -y ./$(basename "$deb")" >"$work/install.log" 2>&1 ||
  fail "apt-get install: $(cat "$work/install.log")"
rm "$root/tmp/$(basename "$deb")"
brought=$(comm -13 <(echo "$packages_before") <(installed_packages))
echo "brought in $(wc -l <<<"$brought") packages ($bare without the recommended ones): $(tr '\n' ' ' <<<"$brought")"
grep -qx super-shake-stack <<<"$brought" || fail "super-shake-stack is not installed"

# Exactly the packages of the libraries the executable names: none missing, none for show.
game=/usr/games/super-shake-stack
[ -x "$root$game" ] || fail "$game is not there"
needed=$(readelf -d "$root$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
owners=$(for soname in $needed; do
  in_root dpkg-query -S "*/$soname" | cut -d: -f1 | sort -u
done | sort -u)
depends=$(in_root dpkg-query -W -f='${Depends}' super-shake-stack | tr ',' '\n' |
  sed 's/([^)]*)//g; s/ //g' | sort -u)
[ "$depends" = "$owners" ] || fail "the package depends on
$depends
but the executable loads libraries of
$owners"
for field in Pre-Depends Recommends Suggests; do
  [ -z "$(dpkg-deb -f "$deb" "$field")" ] || fail "the package has $field: $(dpkg-deb -f "$deb" "$field")"
done
if in_root ldd "$game" | grep 'not found'; then fail "libraries missing"; fi

# What dpkg -L lists is what cmake --install puts down, besides Debian's own notes in
# /usr/share/doc; manual pages come compressed.
cmake --install "$cmake_build" --prefix "$work/cmake-install/usr" >"$work/cmake-install.log" ||
  fail "cmake --install: $(cat "$work/cmake-install.log")"
expected=$(cd "$work/cmake-install" && find . ! -type d | sed 's/^\.//; s#^\(/usr/share/man/.*[0-9]\)$#\1.gz#' | sort)
listed=$(in_root dpkg -L super-shake-stack)
listed_files=$(while read -r path; do [ -d "$root$path" ] || echo "$path"; done <<<"$listed" | sort)
doc=/usr/share/doc/super-shake-stack
[ "$(grep "^$doc/" <<<"$listed_files")" = "$doc/changelog.gz"$'\n'"$doc/copyright" ] ||
  fail "the documentation folder holds: $(grep "^$doc/" <<<"$listed_files")"
diff -u <(echo "$expected") <(grep -v "^$doc/" <<<"$listed_files") >"$work/listing.diff" ||
  fail "dpkg -L (+) differs from cmake --install (-):
$(cat "$work/listing.diff")"
grep -q '^/usr/games/super-shake-stack$' <<<"$listed_files" || fail "the game is not in /usr/games"

step "the game as a user starts it from the launcher"
# The launcher's command, found on a user's login PATH, is the installed game.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop" | sed 's/ *%[a-zA-Z]//g')
as_player() {
  chroot --userspec="$uid:$gid" "$root" /usr/bin/env -i HOME=/home/player USER=player LOGNAME=player \
    SHELL=/bin/bash XDG_RUNTIME_DIR="/run/user/$uid" DISPLAY="$DISPLAY" \
    SDL_AUDIODRIVER="$SDL_AUDIODRIVER" SDL_VIDEODRIVER="$SDL_VIDEODRIVER" \
    SDL_RENDER_DRIVER="$SDL_RENDER_DRIVER" SDL_FRAMEBUFFER_ACCELERATION="$SDL_FRAMEBUFFER_ACCELERATION" \
    /bin/bash -lc "cd && $1"
}
game_video_env
# A white root shows any area the game failed to paint.
x_server_start "$work" -screen 0 1024x768x24 -wr || fail "no X server"
found=$(as_player "command -v ${exec_line%% *}")
[ "$found" = "$game" ] || fail "the launcher's Exec=$exec_line finds '$found', not $game"
[ -z "$(ls -A "$home")" ] || fail "the home is not empty: $(ls -A "$home")"

as_player "exec $exec_line" >"$work/game.log" 2>&1 &
game_pid=$!
window_shown() { [ -n "$(game_window)" ]; }
wait_for 300 window_shown || fail "no window appeared: $(cat "$work/game.log")"
window=$(game_window)
geometry=$(xwininfo -id "$window")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geometry")
# The title fades in; the pointer waits in a corner of the window where no button answers it.
xdotool mousemove $((left + 630)) $((top + 10))
title_shown() {
  import -window root "$work/shot.png" &&
    "$python" "$source_dir/tests/smoke/check_screenshot.py" "$work/shot.png" "$left" "$top" \
      "$source_dir/resources" 630 10 >"$work/check.log" 2>&1
}
wait_for 300 title_shown || fail "screenshot check: $(cat "$work/check.log")"
cat "$work/check.log"

"$python" "$source_dir/tests/smoke/close_window.py" "$window"
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for 150 game_ended || fail "the game did not end on the close"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$work/game.log")"
x_server_stop
players_files=$(cd "$home" && find . -type f | sort)
grep -q '^\./\.config/super-shake-stack/' <<<"$players_files" || fail "no settings in the home: $players_files"

step "apt-get purge super-shake-stack"
in_root apt-get purge -y super-shake-stack >"$work/purge.log" 2>&1 || fail "apt-get purge: $(cat "$work/purge.log")"
[ -z "$(in_root dpkg-query -W -f='${db:Status-Abbrev}' super-shake-stack 2>/dev/null)" ] ||
  fail "dpkg still knows super-shake-stack after the purge"
while read -r path; do
  [ "$path" != /. ] || continue
  if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
    # A folder may stay only where it was before or another package keeps it.
    grep -qx "${path#/}" <<<"$system_before" || in_root dpkg-query -S "$path" >/dev/null 2>&1 ||
      fail "the purge left the folder $path"
  elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
    fail "the purge left $path"
  fi
done <<<"$listed"
[ "$(cd "$home" && find . -type f | sort)" = "$players_files" ] || fail "the purge touched the player's files"

in_root apt-get autoremove --purge -y >"$work/autoremove.log" 2>&1 ||
  fail "apt-get autoremove: $(cat "$work/autoremove.log")"
[ "$(installed_packages)" = "$packages_before" ] ||
  fail "installed after autoremove, not before: $(comm -13 <(echo "$packages_before") <(installed_packages) | tr '\n' ' ')"
diff -u <(echo "$system_before") <(system_listing) >"$work/system.diff" ||
  fail "the system differs from the freshly bootstrapped one (- before, + after):
$(cat "$work/system.diff")"

step "PASS"
