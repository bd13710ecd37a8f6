#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

/** The instruction-count programs' mix: every instance runs `length` samples of its own
    programme, and they take turns block by block as a host's mix runs them, so that a
    cache simulation of the run shows what one instance's block needs once the other
    instances' blocks have run. processBlock (instance, start, samples) runs one block. */
template <typename Instance, typename ProcessBlock>
void runInTurn (std::vector<Instance>& mix, int length, int blockSize, ProcessBlock&& processBlock)
{
    for (int start = 0; start < length; start += blockSize)
        for (auto& instance : mix)
            processBlock (instance, start, std::min (blockSize, length - start));
}

/** The one stretch the counter collects (callgrind's --toggle-collect='*measuredRun*'):
    kept out of line so that its name survives in the profile. */
template <typename Instance, typename ProcessBlock>
__attribute__ ((noinline)) void measuredRun (std::vector<Instance>& mix, int length, int blockSize, ProcessBlock&& processBlock)
{
    runInTurn (mix, length, blockSize, processBlock);
}

/** Samples a mix of count instances runs in the collected stretch: a sixteenth of a second
    each when several take turns, half a second for one alone, so that a mix stays as quick
    to simulate as one instance. */
inline int measuredLength (float rate, int count) noexcept
{
    return count > 1 ? (int) rate / 16 : (int) rate / 2;
}
