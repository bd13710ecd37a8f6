#!/usr/bin/env bash
# Where the equaliser's worst change block spends its instructions (the run of
# count-tonalis-change-blocks.sh, under callgrind): the worst change block over the worst
# steady block as it is, then as it would be if the split's whole work (its inverse
# transforms and its late direct convolutions) cost nothing, and if every per-band inverse
# transform (the split's and the band jobs') cost nothing. The two are not nested: the
# first frees the late convolutions too, the second the band jobs' inverses too. No
# cheaper per-band inverse, exact or not, can bring a ratio below the last figure; what
# stays is the blocks' other work (the ramps, the reads, the forward and summed
# transforms). Optional arguments: build folder, then rate:block pairs.
#   bash bench/count-tonalis-change-block-parts.sh [build] [96000:32 96000:64 …]
set -uo pipefail
source "$(dirname "$0")/tonalis-change-block-runs.sh" "$@"

# inclusive <annotation> <function pattern>: the function's inclusive instructions, 0 if absent.
inclusive()
{
    grep -m1 -- "$2" "$1" | awk '{ gsub (",", "", $1); print $1 + 0 }' | grep . || echo 0
}

for c in "${cases[@]}"; do
    rate="${c%%:*}"
    block="${c##*:}"
    out="$(mktemp -d)"
    run_change_blocks "$out" "$rate" "$block"
    steady=0 change=0 withoutSplit=0 withoutBandInverses=0
    for f in "$out"/cg.*; do
        kind="$(grep -m1 '^desc: Trigger: Client Request: ' "$f" | awk '{ print $NF }')"
        total="$(grep -m1 -E '^(summary|totals): ' "$f" | awk '{ print $2 }')"
        if [ "$kind" = steady ]; then
            [ "$total" -gt "$steady" ] && steady=$total
            continue
        fi
        [ "$kind" = change ] || continue
        callgrind_annotate --inclusive=yes "$f" >"$f.txt" 2>/dev/null
        split=$(inclusive "$f.txt" 'transformSplitBands')
        # Every paired or per-band inverse runs through these three, split or band job.
        inverses=$(($(inclusive "$f.txt" 'PairedInverseFft::backward') + $(inclusive "$f.txt" 'PairedInverseFft::combine(') \
            + $(inclusive "$f.txt" 'PairedInverseFft::combineSignals')))
        [ "$total" -gt "$change" ] && change=$total
        [ $((total - split)) -gt "$withoutSplit" ] && withoutSplit=$((total - split))
        [ $((total - inverses)) -gt "$withoutBandInverses" ] && withoutBandInverses=$((total - inverses))
    done
    awk -v rate="$rate" -v block="$block" -v s="$steady" -v c="$change" -v ws="$withoutSplit" -v wb="$withoutBandInverses" 'BEGIN {
        printf "rate %s block %s: ratio %.2f; split work free %.2f; every per-band inverse free %.2f (worst steady %d)\n",
            rate, block, c / s, ws / s, wb / s, s
    }'
    rm -rf "$out"
done
