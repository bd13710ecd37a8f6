#!/usr/bin/env bash
# Instructions per second of stereo audio of the equaliser engine (26 bands), gains still,
# one band gain automated, every band gain automated, and on the per-band path (band meters
# shown), under callgrind; optional arguments: build folder, sample rate, block size.
#   bash bench/count-tonalis-instructions.sh [build] [48000] [512]
set -euo pipefail
build="${1:-build}"
rate="${2:-48000}"
block="${3:-512}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for which in steady one all bands; do
    samples="$(valgrind --tool=callgrind --toggle-collect='*measuredRun*' --callgrind-out-file="$out/cg.$which" \
        "$build/bench/tonalis_instruction_count" "$which" "$rate" "$block" 2>/dev/null | sed -n 's/^samples //p')"
    total="$(callgrind_annotate "$out/cg.$which" 2>/dev/null | sed -n 's/^\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)"
    echo "rate $rate block $block $which: $(awk -v t="$total" -v r="$rate" -v s="$samples" 'BEGIN { printf "%.1f", t * r / s / 1e6 }') M instructions per second of audio"
done
