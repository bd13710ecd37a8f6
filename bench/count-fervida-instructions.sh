#!/usr/bin/env bash
# Instructions per sample of the saturator engine with anti-aliasing on (block 512), and the
# memory traffic of one block, at the plug-in's defaults and at heavy drive, under
# callgrind; then the traffic of one instance's block among sixteen that take turns, as a
# host's mix runs them, anti-aliasing on and off; optional arguments: build folder, sample
# rate.
#   bash bench/count-fervida-instructions.sh [build] [48000]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/callgrind-count.sh"
build="${1:-build}"
rate="${2:-48000}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

count()
{
    local name=$1
    shift
    countUnderCallgrind "$build/bench/fervida_instruction_count" "$out/cg.$name" "$@"
}

for settings in defaults heavy; do
    count "$settings" "$cache" "$settings" "$rate"
    echo "rate $rate anti-aliasing on, $settings: $((total / samples)) instructions per sample"
    echo "rate $rate anti-aliasing on, $settings: $((misses * 64 * 512 / samples / 1024)) KB per 512-sample block from beyond a 256 KB cache"
done
for settings in heavy heavy-plain; do
    for instances in 1 16; do
        count "mix-$settings-$instances" "$mixCache" "$settings" "$rate" "$instances"
        echo "rate $rate $settings, $instances in turn: $((misses * 64 * 512 / samples / 1024)) KB per instance's 512-sample block from beyond a 1 MB cache"
    done
done
