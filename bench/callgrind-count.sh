# Sourced by the instruction-count scripts: the cache models and one callgrind run of a
# fixed-run program.
#
# A core's share of the last-level cache when many instances run, 256 KB: every line a
# block needs that it no longer holds is counted as memory traffic, read or written.
cache="--cache-sim=yes --D1=49152,12,64 --LL=262144,8,64"
# For a mix, a core's own 1 MB second-level cache: what one instance's block needs from
# beyond it once the other instances' blocks have run, against one instance alone.
mixCache="--cache-sim=yes --D1=49152,12,64 --LL=1048576,16,64"

# countUnderCallgrind <program> <out file> <cache options> <program arguments…>: runs the
# program's measuredRun under callgrind and sets samples (what the program printed),
# total (instructions) and misses (last-level read and write misses).
countUnderCallgrind()
{
    local program=$1 outFile=$2 options=$3
    shift 3
    samples="$(valgrind --tool=callgrind $options --toggle-collect='*measuredRun*' --callgrind-out-file="$outFile" \
        "$program" "$@" 2>/dev/null | sed -n 's/^samples //p')"
    read -r total misses <<<"$(callgrind_annotate --show=Ir,DLmr,DLmw "$outFile" 2>/dev/null \
        | sed -n 's/^\([0-9,]*\) ([^)]*) *\([0-9,.]*\) ([^)]*) *\([0-9,.]*\) .*PROGRAM TOTALS.*/\1 \2 \3/p' | tr -d , \
        | awk '{ print $1, ($2 == "." ? 0 : $2) + ($3 == "." ? 0 : $3) }')"
}
