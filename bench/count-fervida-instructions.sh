#!/usr/bin/env bash
# Instructions per sample of the saturator engine with anti-aliasing on (block 512), at the
# plug-in's defaults and at heavy drive, under callgrind; optional arguments: build
# folder, sample rate.
#   bash bench/count-fervida-instructions.sh [build] [48000]
set -euo pipefail
build="${1:-build}"
rate="${2:-48000}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for settings in defaults heavy; do
    samples="$(valgrind --tool=callgrind --toggle-collect='*measuredRun*' --callgrind-out-file="$out/cg.$settings" \
        "$build/bench/fervida_instruction_count" "$settings" "$rate" 2>/dev/null | sed -n 's/^samples //p')"
    total="$(callgrind_annotate "$out/cg.$settings" 2>/dev/null | sed -n 's/^\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)"
    echo "rate $rate anti-aliasing on, $settings: $((total / samples)) instructions per sample"
done
