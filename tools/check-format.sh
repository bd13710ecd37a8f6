#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says; lists the
# files that are not and exits non-zero. With --fix, formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=check
[ "${1:-}" = "--fix" ] && mode=fix

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
status=0
for f in "${files[@]}"; do
    if [ "$mode" = fix ]; then
        clang-format -i "$f"
    elif ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "not formatted: $f"
        status=1
    fi
done
exit $status
