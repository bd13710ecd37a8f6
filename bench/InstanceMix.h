#pragma once

#include "BlockWorkingSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>

/** Many instances in one thread, as a host's mix runs them: each pass of the benchmark
    runs `length` samples block by block, every instance in turn within a block, through
    `processBlock (instance, start, samples)`. The counter "cpu_s_per_instance_audio_s" is
    CPU seconds per second of one instance's audio at `rate`, so 16 instances against one
    show what a working set that leaves the caches costs. "mix_block_touched_KB" is what
    one block of the whole mix touches (see BlockWorkingSet.h) and
    "mix_block_touched_KB_per_instance" that over the instances: what the mix asks the
    caches to hold, tables shared between instances counted once. */
template <typename ProcessBlock>
void runInstanceMix (benchmark::State& state, int instances, int length, int blockSize, double rate, ProcessBlock&& processBlock)
{
    int measuredStart = 0;
    const auto mixTouched = measureBlockWorkingSet ([&] {
        for (int instance = 0; instance < instances; ++instance)
            processBlock (instance, measuredStart, blockSize);
        measuredStart = (measuredStart + blockSize) % std::max (length - blockSize, 1);
    });
    state.counters["mix_block_touched_KB"] = mixTouched.meanBytes / 1024.0;
    state.counters["mix_block_touched_KB_per_instance"] = mixTouched.meanBytes / 1024.0 / instances;

    for (auto _ : state)
    {
        for (int start = 0; start < length; start += blockSize)
            for (int instance = 0; instance < instances; ++instance)
                processBlock (instance, start, std::min (blockSize, length - start));
        benchmark::ClobberMemory();
    }

    const double audioSecondsPerPass = (double) length / rate * instances;
    state.counters["cpu_s_per_instance_audio_s"] = benchmark::Counter ((double) state.iterations() * audioSecondsPerPass,
                                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
