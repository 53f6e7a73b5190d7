#!/usr/bin/env bash
# The system-header check catches a header planted outside src/platform, names the file, and lets
# src/platform alone.
set -euo pipefail
check="$(cd "$(dirname "$0")" && pwd)/system_headers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/app" "$tree/src/platform/posix"
printf '#include <string>\n' >"$tree/src/app/clean.cpp"
printf '#include <unistd.h>\n' >"$tree/src/platform/posix/allowed.cpp"
bash "$check" "$tree" || { echo "a tree without system headers outside src/platform was refused" >&2; exit 1; }
printf '#include <cstdio>\n#include <unistd.h>\n' >"$tree/src/app/planted.cpp"
if said=$(bash "$check" "$tree" 2>&1); then
    echo "the check let src/app/planted.cpp include unistd.h" >&2
    exit 1
fi
grep -q 'src/app/planted.cpp:2:' <<<"$said" || { echo "the file is not named: $said" >&2; exit 1; }
if grep -q 'allowed.cpp' <<<"$said"; then
    echo "src/platform was reported: $said" >&2
    exit 1
fi
