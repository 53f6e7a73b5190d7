#!/usr/bin/env bash
# Builds the game's Debian package for this machine's architecture from a clean Release build of
# the tracked tree (uncommitted edits to tracked files included, untracked files left out), then
# checks it with lintian, which must report no error and no warning.
#
# usage: package-deb.sh [OUT_DIR]      (default build/package)
#
# OUT_DIR receives super-shake-stack_VERSION_ARCH.deb, the -dbgsym package with the debugging
# symbols, the .buildinfo and .changes, and the build tree super-shake-stack-VERSION/ (its CMake
# build in obj-*), which tests/package/package_in_chroot.sh compares the package with.
# JOBS=N sets the build's parallel jobs (default: every core).
set -euo pipefail
out=$(realpath -m "${1:-$(dirname "$0")/../build/package}")
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/install-package-deps.sh

# The package's version is the project's one version.
version=$(sed -n 's/^project(SuperShakeStack VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || {
  echo "package-deb.sh: no project(SuperShakeStack VERSION ...) in CMakeLists.txt" >&2
  exit 1
}
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
stage=$out/super-shake-stack-$version

mkdir -p "$out"
rm -rf "$stage"
rm -f "$out"/super-shake-stack{,-dbgsym}_*
mkdir -p "$stage"

# A snapshot of the tracked files as they stand; the working tree's build folders stay out.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  snapshot=$(git stash create)
  git archive --format=tar "${snapshot:-HEAD}" | tar -x -C "$stage"
  date=$(git log -1 --format=%cD)
else
  tar -c --exclude='./build*' --exclude=./.git . | tar -x -C "$stage"
  date=$(date -R)
fi
cp -r packaging/debian "$stage/debian"

# Written here so the version is never typed twice; its date (the last commit's) is also the
# date every file in the package carries, so the same tree gives the same package.
maintainer=$(sed -n 's/^Maintainer: //p' packaging/debian/control)
cat >"$stage/debian/changelog" <<EOF
super-shake-stack ($version) unstable; urgency=medium

  * Release $version, packaged from the project's own tree.

 -- $maintainer  $date
EOF

(cd "$stage" && dpkg-buildpackage --build=binary --no-sign -J"${JOBS:-$(nproc)}")

changes=$out/super-shake-stack_${version}_${arch}.changes
# Informational tags are shown but do not fail; overrides live in packaging/debian with reasons.
lintian --fail-on error,warning --display-info "$changes"

echo "Built $out/super-shake-stack_${version}_${arch}.deb"
