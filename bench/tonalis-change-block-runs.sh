# Sourced by the equaliser's change-block counting scripts with their arguments: sets
# `build` (the build folder, default "build") and `cases` (rate:block pairs, default the
# rates and blocks the ratios are judged at, and 192 kHz in blocks of 32, where a change
# block takes the largest share of its block's time), and gives run_change_blocks.

build="${1:-build}"
shift || true
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
    cases=(96000:32 96000:64 96000:128 96000:256 192000:32 192000:64 192000:128 192000:256 192000:512)
fi

# run_change_blocks <folder> <rate> <block>: the change-block run under callgrind, one
# dump per counted block in the folder, each naming its kind in its trigger line; eight
# changes, one at each eighth of the frames.
run_change_blocks()
{
    valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$1/cg.%p" \
        "$build/bench/tonalis_change_block_count" "$2" "$3" 8 >/dev/null 2>&1
}
