#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says; lists the
# files that are not and exits non-zero. With --fix, formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--fix" ]; then
    git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 -P "$(nproc)" -n 20 clang-format -i
    exit 0
fi

unformatted=$(git ls-files -z '*.cpp' '*.h' '*.c' \
    | xargs -0 -P "$(nproc)" -I{} sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "not formatted: $1"' _ {})
if [ -n "$unformatted" ]; then
    echo "$unformatted"
    echo "run: bash tools/check-format.sh --fix"
    exit 1
fi
