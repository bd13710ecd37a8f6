#!/usr/bin/env bash
# Runs a test program several times at once, in rounds, and fails when any run fails:
#   run-side-by-side.sh <processes> <rounds> <program> [arguments ...]
# What a test makes in shared places (the temporary folder) must be its own process's:
# processes started together are where names picked before they are created collide.
set -u
processes=$1 rounds=$2
shift 2
failed=0
log=$(mktemp -d) || exit 1
trap 'rm -rf "$log"' EXIT
for round in $(seq "$rounds"); do
    pids=()
    for i in $(seq "$processes"); do
        "$@" >"$log/$i.out" 2>&1 &
        pids+=($!)
    done
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            failed=$((failed + 1))
            echo "round $round, process $((i + 1)) failed:" >&2
            tail -n 30 "$log/$((i + 1)).out" >&2
        fi
    done
done
echo "$failed of $((processes * rounds)) runs failed"
[ "$failed" -eq 0 ]
