#!/usr/bin/env bash
# The equaliser's worst change block over its worst steady block in instructions (every
# band gain stepping between two presets; see bench/TonalisChangeBlocks.h), under callgrind,
# for each rate and block given; optional arguments: build folder, then rate:block pairs.
#   bash bench/count-tonalis-change-blocks.sh [build] [96000:32 96000:64 …]
set -euo pipefail
build="${1:-build}"
shift || true
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
    cases=(96000:32 96000:64 96000:128 96000:256 192000:64 192000:128 192000:256 192000:512)
fi
for c in "${cases[@]}"; do
    rate="${c%%:*}"
    block="${c##*:}"
    out="$(mktemp -d)"
    valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$out/cg.%p" \
        "$build/bench/tonalis_change_block_count" "$rate" "$block" 4 >/dev/null 2>&1
    # Each dump names its kind in its trigger line and its instructions in its summary.
    awk -v rate="$rate" -v block="$block" '
        FNR == 1 { kind = "" }
        /^desc: Trigger: Client Request: / { kind = $NF }
        /^summary: / || /^totals: / { if (kind != "" && $2 > worst[kind]) worst[kind] = $2; kind = "" }
        END {
            printf "rate %s block %s: worst change block %.0f, worst steady block %.0f instructions, ratio %.2f\n",
                rate, block, worst["change"], worst["steady"], worst["change"] / worst["steady"]
        }' "$out"/cg.*
    rm -rf "$out"
done
