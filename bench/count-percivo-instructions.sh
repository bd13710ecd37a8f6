#!/usr/bin/env bash
# Instructions per sample of the transient shaper engine (26 bands stereo, block 512) and
# the memory traffic of one block under callgrind; then the traffic of one instance's
# block among sixteen that take turns, as a host's mix runs them, against one alone, and
# the functions that traffic comes from; optional arguments: build folder, sample rate,
# band count.
#   bash bench/count-percivo-instructions.sh [build] [48000] [26]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/callgrind-count.sh"
build="${1:-build}"
rate="${2:-48000}"
bands="${3:-26}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

count()
{
    local name=$1
    shift
    countUnderCallgrind "$build/bench/percivo_instruction_count" "$out/cg.$name" "$@"
}

count one "$cache" "$rate" 1 "$bands"
echo "rate $rate bands $bands: $((total / samples)) instructions per sample"
echo "rate $rate bands $bands: $((misses * 64 * 512 / samples / 1024)) KB per 512-sample block from beyond a 256 KB cache"
for instances in 1 16; do
    count "mix-$instances" "$mixCache" "$rate" "$instances" "$bands"
    echo "rate $rate bands $bands, $instances in turn: $((misses * 64 * 512 / samples / 1024)) KB per instance's 512-sample block from beyond a 1 MB cache"
done
echo "where the sixteen's traffic comes from (last-level read and write misses by function):"
callgrind_annotate --show=DLmr,DLmw --sort=DLmr,DLmw "$out/cg.mix-16" 2>/dev/null | sed -n '/file:function/,$p' | head -16
