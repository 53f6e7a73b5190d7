#!/usr/bin/env bash
# Builds the game, its tests and benchmarks for another Debian architecture with Debian's cross
# compiler against a sysroot of that architecture's packages, and runs the tests under qemu-user.
# usage: scripts/cross-test.sh ARCH      (arm64, s390x, armhf or ppc64el)
# Everything goes under build/cross/ARCH/: sysroot/ (kept while its package list stays the same)
# and build/ (made afresh each run). Tests that cannot run there are skipped by name, with the
# reason printed. SSS_CROSS_MIRROR chooses the Debian mirror.
# The step functions are called through step(), which shellcheck does not follow.
# shellcheck disable=SC2317
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:-}
# Debian architecture -> GNU triplet, CMake processor, qemu-user program.
case "$arch" in
  arm64) triplet=aarch64-linux-gnu processor=aarch64 qemu=qemu-aarch64 ;;
  s390x) triplet=s390x-linux-gnu processor=s390x qemu=qemu-s390x ;;
  armhf) triplet=arm-linux-gnueabihf processor=arm qemu=qemu-arm ;;
  ppc64el) triplet=powerpc64le-linux-gnu processor=ppc64le qemu=qemu-ppc64le ;;
  *)
    echo "usage: $0 arm64|s390x|armhf|ppc64el" >&2
    exit 2
    ;;
esac
mirror=${SSS_CROSS_MIRROR:-http://deb.debian.org/debian}
jobs=2

# The target's libraries the build links and the compiler's own headers for it.
target_packages=(
  libc6-dev libstdc++-12-dev
  libsdl2-dev libx11-dev libjpeg62-turbo-dev libogg-dev libvorbis-dev libopenmpt-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
)

# ctest names that are not run, and why. Anything else that fails is a fault to fix.
skipped=()
# A big-endian program and this little-endian machine's Xvfb would share the window's pixels
# through MIT-SHM, which no byte-order conversion crosses (wrong colours on every screenshot). On a
# real s390x the X server is local and big-endian, or remote without shared memory: the windowed
# tests get a server without the extension, so Xlib converts the pixels as for any remote client.
if [ "$arch" = s390x ]; then
  export SSS_XVFB_ARGS="-extension MIT-SHM"
fi
# Run only when the kernel hands the target's programs to qemu (binfmt_misc): these start a
# program of the target themselves, an exec qemu-user leaves to this machine's kernel. The windowed
# ones then show the game on this machine's Xvfb, as a remote X client would.
needs_binfmt=(
  "script_.*|bash or python starts the game (the windowed scripts under this machine's Xvfb)"
  "installed_game|installs the game and starts it from the install tree under Xvfb"
  "KillTheGame.SavedGamesSurviveEveryKill|starts the target's test program again as a worker (posix_spawn)"
  "KillWhileSaving.EveryFileIsTheOldOrTheNewVersionAndTheNextStartReadsIt|starts the target's kill_writer (posix_spawn)"
)

root=build/cross/$arch
sysroot=$root/sysroot
build=$root/build
mkdir -p "$root"

declare -a step_names=() step_seconds=()
step() {
  local name=$1
  shift
  echo "== $name"
  local start=$SECONDS
  "$@"
  step_names+=("$name")
  step_seconds+=($((SECONDS - start)))
  echo "== $name: $((SECONDS - start)) s"
}

install_host_tools() {
  local packages=(crossbuild-essential-"$arch" qemu-user qemu-user-binfmt mmdebstrap cmake make pkg-config)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Unpacked packages only (no maintainer scripts run), so nothing of this machine's dpkg is
# involved and the target's index need not match ours.
make_sysroot() {
  local wanted
  wanted="bookworm $mirror ${target_packages[*]}"
  if [ -f "$sysroot/.packages" ] && [ "$(cat "$sysroot/.packages")" = "$wanted" ]; then
    echo "reusing $sysroot"
    return
  fi
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  # Made as root when the script is not: removed the same way.
  "${as_root[@]}" rm -rf "$sysroot"
  local include
  include=$(
    IFS=,
    echo "${target_packages[*]}"
  )
  "${as_root[@]}" mmdebstrap --quiet --variant=extract --architectures="$arch" --include="$include" \
    bookworm "$sysroot" "$mirror"
  # Absolute links (ppc64el's /lib64/ld64.so.2, the program interpreter) would point into this
  # machine's own /lib under qemu -L: made relative, they stay inside the sysroot.
  local link target
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    "${as_root[@]}" ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
  done < <(find "$sysroot" -type l -lname '/*' -print0)
  # Written last: an interrupted unpacking is never taken for a whole one.
  echo "$wanted" | "${as_root[@]}" tee "$sysroot/.packages" >/dev/null
}

# qemu-user-binfmt ships the kernel's rule for the target (the same line systemd-binfmt writes at
# boot); where nothing registered it yet (no systemd, a container), register it here. Without
# root or binfmt_misc the tests in needs_binfmt are skipped instead.
register_binfmt() {
  local misc=/proc/sys/fs/binfmt_misc rule=/usr/lib/binfmt.d/$qemu.conf
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
  if [ ! -e "$misc/register" ]; then
    "${as_root[@]}" mount -t binfmt_misc binfmt_misc "$misc" 2>/dev/null || true
  fi
  if [ ! -e "$misc/$qemu" ] && [ -e "$misc/register" ] && [ -f "$rule" ]; then
    grep -v '^#' "$rule" | "${as_root[@]}" tee "$misc/register" >/dev/null 2>&1 || true
  fi
  if [ -e "$misc/$qemu" ] && [ "$(head -n1 "$misc/$qemu")" = enabled ]; then
    echo "$qemu runs the target's programs started by tests (binfmt_misc)"
  else
    echo "binfmt_misc has no $qemu rule: the tests that start a program of the target are skipped"
    skipped+=("${needs_binfmt[@]}")
  fi
}

configure() {
  rm -rf "$build"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/cross/debian-sysroot.cmake \
    -DSSS_CROSS_TRIPLET="$triplet" -DSSS_CROSS_PROCESSOR="$processor" \
    -DSSS_CROSS_SYSROOT="$PWD/$sysroot" -DSSS_CROSS_QEMU="$qemu"
}

print_skipped() {
  echo "Not run on $arch:"
  [ ${#skipped[@]} -gt 0 ] || echo "  (none)"
  for entry in "${skipped[@]}"; do
    printf '  %s\n      %s\n' "${entry%|*}" "${entry##*|}"
  done
}

run_tests() {
  local pattern=""
  for entry in "${skipped[@]}"; do
    pattern+="${pattern:+|}^(${entry%|*})\$"
  done
  print_skipped
  # A failing test still lets the times be printed; the status is the script's.
  # Programs the kernel hands to qemu find the target's loader and libraries here.
  local exclude=()
  [ -z "$pattern" ] || exclude=(-E "$pattern")
  QEMU_LD_PREFIX="$PWD/$sysroot" ctest --test-dir "$build" --output-on-failure -j"$jobs" "${exclude[@]}" || status=$?
}

total_start=$SECONDS
step "host tools" install_host_tools
step "sysroot" make_sysroot
step "binfmt_misc" register_binfmt
step "configure" configure
step "build game" cmake --build "$build" -j"$jobs" --target super-shake-stack
step "build tests and benchmarks" cmake --build "$build" -j"$jobs"
status=0
step "tests under $qemu" run_tests

echo
echo "Times on $arch ($(date -u '+%Y-%m-%d %H:%M UTC')):"
for i in "${!step_names[@]}"; do
  printf '  %-28s %6d s\n' "${step_names[$i]}" "${step_seconds[$i]}"
done
printf '  %-28s %6d s\n' "total" $((SECONDS - total_start))
print_skipped
exit "$status"
