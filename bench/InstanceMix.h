#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>

/** Many instances in one thread, as a host's mix runs them: each pass of the benchmark
    runs `length` samples block by block, every instance in turn within a block, through
    `processBlock (instance, start, samples)`. The counter "cpu_s_per_instance_audio_s" is
    CPU seconds per second of one instance's audio at `rate`, so 16 instances against one
    show what a working set that leaves the caches costs. */
template <typename ProcessBlock>
void runInstanceMix (benchmark::State& state, int instances, int length, int blockSize, double rate, ProcessBlock&& processBlock)
{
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
