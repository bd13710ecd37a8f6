#!/usr/bin/env bash
# Instructions per sample of the limiter engine (26 bands, block 512), and the memory
# traffic of one block, true peak off and on, under callgrind; optional arguments: build
# folder, sample rate.
#   bash bench/count-altivo-instructions.sh [build] [48000]
set -euo pipefail
# The cache simulation stands for one instance among many in a host: every line a block
# needs that a 256 KB last-level cache (a core's share when many instances run) no longer
# holds is counted as memory traffic, read or written.
cache="--cache-sim=yes --D1=49152,12,64 --LL=262144,8,64"
build="${1:-build}"
rate="${2:-48000}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for truePeak in 0 1; do
    samples="$(valgrind --tool=callgrind $cache --toggle-collect='*measuredRun*' --callgrind-out-file="$out/cg.$truePeak" \
        "$build/bench/altivo_instruction_count" "$truePeak" "$rate" 2>/dev/null | sed -n 's/^samples //p')"
    read -r total misses <<<"$(callgrind_annotate --show=Ir,DLmr,DLmw "$out/cg.$truePeak" 2>/dev/null \
        | sed -n 's/^\([0-9,]*\) ([^)]*) *\([0-9,]*\) ([^)]*) *\([0-9,]*\) .*PROGRAM TOTALS.*/\1 \2 \3/p' | tr -d , \
        | awk '{ print $1, $2 + $3 }')"
    echo "rate $rate true peak $truePeak: $((total / samples)) instructions per sample"
    echo "rate $rate true peak $truePeak: $((misses * 64 * 512 / samples / 1024)) KB per 512-sample block from beyond a 256 KB cache"
done
