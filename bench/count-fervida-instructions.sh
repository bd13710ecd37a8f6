#!/usr/bin/env bash
# Instructions per sample of the saturator engine with anti-aliasing on (block 512), and the
# memory traffic of one block, at the plug-in's defaults and at heavy drive, under
# callgrind; then the traffic of one instance's block among sixteen that take turns, as a
# host's mix runs them, anti-aliasing on and off; optional arguments: build folder, sample
# rate.
#   bash bench/count-fervida-instructions.sh [build] [48000]
set -euo pipefail
# The cache simulation stands for one instance among many in a host: every line a block
# needs that a 256 KB last-level cache (a core's share when many instances run) no longer
# holds is counted as memory traffic, read or written.
cache="--cache-sim=yes --D1=49152,12,64 --LL=262144,8,64"
# For the mix, a core's own 1 MB second-level cache: what one instance's block needs from
# beyond it once the fifteen other instances' blocks have run, against one instance alone.
mixCache="--cache-sim=yes --D1=49152,12,64 --LL=1048576,16,64"
build="${1:-build}"
rate="${2:-48000}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# count <name> <cache options> <program arguments…>: sets samples, total and misses.
count()
{
    local name=$1 options=$2
    shift 2
    samples="$(valgrind --tool=callgrind $options --toggle-collect='*measuredRun*' --callgrind-out-file="$out/cg.$name" \
        "$build/bench/fervida_instruction_count" "$@" 2>/dev/null | sed -n 's/^samples //p')"
    read -r total misses <<<"$(callgrind_annotate --show=Ir,DLmr,DLmw "$out/cg.$name" 2>/dev/null \
        | sed -n 's/^\([0-9,]*\) ([^)]*) *\([0-9,.]*\) ([^)]*) *\([0-9,.]*\) .*PROGRAM TOTALS.*/\1 \2 \3/p' | tr -d , \
        | awk '{ print $1, ($2 == "." ? 0 : $2) + ($3 == "." ? 0 : $3) }')"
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
