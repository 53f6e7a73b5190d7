#!/usr/bin/env bash
# The operating system is reached through src/platform only: no file elsewhere in src includes a
# POSIX header. Lists each one that does, with the line, and fails.
# usage: system_headers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
headers='unistd|fcntl|dirent|pwd|grp|dlfcn|signal|pthread|poll|termios|spawn|libgen|glob|fnmatch|sched|semaphore'
headers+='|strings|syslog|utime|netdb|aio|mqueue|ftw|langinfo|iconv|nl_types|utmpx|wordexp|regex|sys/[^>]+'
headers+='|netinet/[^>]+|arpa/[^>]+'
cd "$root"
found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.c' --include='*.hpp' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($headers)\.h>" src | grep -v '^src/platform/' || true)
if [[ -n $found ]]; then
    echo "System headers outside src/platform (put the call behind a platform function):" >&2
    echo "$found" >&2
    exit 1
fi
