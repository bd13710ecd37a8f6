#!/usr/bin/env bash
# Instructions per sample of the limiter engine (26 bands, block 512), true peak off
# and on, under callgrind; optional arguments: build folder, sample rate.
#   bash bench/count-altivo-instructions.sh [build] [48000]
set -euo pipefail
build="${1:-build}"
rate="${2:-48000}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for truePeak in 0 1; do
    samples="$(valgrind --tool=callgrind --toggle-collect='*measuredRun*' --callgrind-out-file="$out/cg.$truePeak" \
        "$build/bench/altivo_instruction_count" "$truePeak" "$rate" 2>/dev/null | sed -n 's/^samples //p')"
    total="$(callgrind_annotate "$out/cg.$truePeak" 2>/dev/null | sed -n 's/^\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)"
    echo "rate $rate true peak $truePeak: $((total / samples)) instructions per sample"
done
