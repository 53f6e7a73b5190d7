#!/usr/bin/env bash
# Installs what building and checking the Debian package needs, beyond scripts/install-deps.sh
# (Debian 12, as root). Idempotent: does nothing when every package is already there.
set -euo pipefail

packages=(
  debhelper dpkg-dev fakeroot  # scripts/package-deb.sh
  lintian                      # its check of the built package
  debootstrap                  # tests/package/package_in_chroot.sh
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# Another apt may hold the lock for a while; apt waits for it rather than failing at once.
apt_wait=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${apt_wait[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
