// The equaliser's change blocks for an instruction counter: every band gain stepping at once
// between two presets (see ChangeBlockRun), with the instructions of each change block and of
// each steady block dumped on their own, so that the worst change block over the worst
// steady block is free of the timing noise of a shared machine:
//   bash bench/count-tonalis-change-blocks.sh [build] [rate] [block]
// Arguments of the program: rate, block, number of changes.
#include "TonalisChangeBlocks.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    const float rate = argc > 1 ? (float) std::atof (argv[1]) : 96000.0f;
    const int blockSize = argc > 2 ? std::max (1, std::atoi (argv[2])) : 64;
    const int changes = argc > 3 ? std::max (1, std::atoi (argv[3])) : 4;

    ChangeBlockRun run (rate, blockSize);
    const long blocks = (long) (changes + 1) * run.changeEvery / blockSize;
    for (long index = 0; index < blocks; ++index)
    {
        const auto kind = run.prepareBlock (index);
        if (kind == ChangeBlockRun::Kind::neither)
        {
            run.processBlock (index);
            continue;
        }
        CALLGRIND_ZERO_STATS;
        run.processBlock (index);
        if (kind == ChangeBlockRun::Kind::change)
            CALLGRIND_DUMP_STATS_AT ("change");
        else
            CALLGRIND_DUMP_STATS_AT ("steady");
    }
    std::printf ("blocks %ld, frame %d, a change every %d samples\n", blocks, run.frameLength, run.changeEvery);
    return 0;
}
