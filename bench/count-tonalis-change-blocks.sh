#!/usr/bin/env bash
# The equaliser's worst change block over its worst steady block in instructions (every
# band gain stepping between two presets; see bench/TonalisChangeBlocks.h), under callgrind,
# for each rate and block given; optional arguments: build folder, then rate:block pairs.
#   bash bench/count-tonalis-change-blocks.sh [build] [96000:32 96000:64 …]
set -euo pipefail
source "$(dirname "$0")/tonalis-change-block-runs.sh" "$@"
for c in "${cases[@]}"; do
    rate="${c%%:*}"
    block="${c##*:}"
    out="$(mktemp -d)"
    run_change_blocks "$out" "$rate" "$block"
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
