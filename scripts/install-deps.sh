#!/usr/bin/env bash
# Installs what the game needs (Debian 12, as root).
#   scripts/install-deps.sh          building and playing, the tests and the asset generators
#   scripts/install-deps.sh --play   building and playing only
# Idempotent: does nothing when every package is already there.
set -euo pipefail

play_packages=(
  cmake g++ make ninja-build pkg-config
  libsdl2-dev libx11-dev libjpeg62-turbo-dev libogg-dev libvorbis-dev libopenmpt-dev libmpg123-dev
)
test_packages=(
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  clang-14 libclang-rt-14-dev
  clang-format-14 clang-tidy-14  # format check, scripts/lint.sh
  xvfb xdotool x11-utils openbox imagemagick
  desktop-file-utils appstream
  man-db groff-base  # the installation test renders the manual page
  # asset generators and the real-window tests (run by /usr/bin/python3)
  python3 python3-pil python3-numpy fonts-dejavu-core fonts-liberation2 sox vorbis-tools
  xtide-coastline  # public-domain World Vector Shoreline, drawn into the world map
)

case ${1:-} in
  --play) packages=("${play_packages[@]}") ;;
  "") packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [--play]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
