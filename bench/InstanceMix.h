#pragma once

#include "BlockWorkingSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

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

namespace instancemix
{
/** CPU seconds this thread has used. */
inline double threadCpuSeconds() noexcept
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1e-9 * (double) now.tv_nsec;
}
} // namespace instancemix

/** The mix of runInstanceMix() against one instance alone, measured in turn: every
    iteration runs `length` samples of instance 0 by itself, then `length` samples of all
    the instances block by block, each pass timed on the thread's CPU clock. A machine
    whose speed drifts (a shared virtual machine) then slows both alike, where two cases
    run one after the other each take the speed of their own stretch of time. Before each
    timed solo pass, warmUpBlocks blocks of instance 0 run untimed, so that it starts as
    one instance alone does, from its own working set in the caches rather than from what
    the mix left there.

    Counters: "solo_cpu_s_per_audio_s", CPU seconds per second of audio of the instance
    alone; "mix_cpu_s_per_instance_audio_s", the same per instance in the mix (both the
    meaning of runInstanceMix()'s "cpu_s_per_instance_audio_s" for 1 and for `instances`);
    "mix_over_solo", the second over the first, from the same iterations. */
template <typename ProcessBlock>
void runAlternatingInstanceMix (benchmark::State& state, int instances, int length, int blockSize, double rate,
                                ProcessBlock&& processBlock, int warmUpBlocks = 4)
{
    double soloSeconds = 0.0, mixSeconds = 0.0;
    for (auto _ : state)
    {
        for (int block = 0; block < warmUpBlocks; ++block)
            processBlock (0, (block * blockSize) % std::max (length - blockSize, 1), blockSize);

        const double soloStart = instancemix::threadCpuSeconds();
        for (int start = 0; start < length; start += blockSize)
            processBlock (0, start, std::min (blockSize, length - start));
        benchmark::ClobberMemory();
        const double mixStart = instancemix::threadCpuSeconds();
        for (int start = 0; start < length; start += blockSize)
            for (int instance = 0; instance < instances; ++instance)
                processBlock (instance, start, std::min (blockSize, length - start));
        benchmark::ClobberMemory();
        const double mixEnd = instancemix::threadCpuSeconds();

        soloSeconds += mixStart - soloStart;
        mixSeconds += mixEnd - mixStart;
    }

    const double audioSeconds = (double) state.iterations() * (double) length / rate;
    const double solo = soloSeconds / audioSeconds;
    const double mix = mixSeconds / (audioSeconds * instances);
    state.counters["solo_cpu_s_per_audio_s"] = solo;
    state.counters["mix_cpu_s_per_instance_audio_s"] = mix;
    state.counters["mix_over_solo"] = solo > 0.0 ? mix / solo : 0.0;
}

/** A product's many-instance cases over its mix (a vector of pointers to instances with
    processBlock (start, samples)), `length` samples at `rate` in blocks of blockSize:
    runInstanceMix() with what instance 0's block touches counted ("block_touched_KB", see
    countBlockWorkingSet()), or with alternating set runAlternatingInstanceMix(). */
template <typename Mix>
void runProductInstanceMix (benchmark::State& state, Mix& mix, int length, int blockSize, double rate, bool alternating)
{
    const auto processBlock = [&mix] (int instance, int start, int samples) {
        mix[(std::size_t) instance]->processBlock (start, samples);
    };
    const int instances = (int) mix.size();
    if (alternating)
        return runAlternatingInstanceMix (state, instances, length, blockSize, rate, processBlock);

    int measured = 0;
    countBlockWorkingSet (state, [&] { processBlock (0, (measured++ * blockSize) % (length - blockSize), blockSize); });
    runInstanceMix (state, instances, length, blockSize, rate, processBlock);
}

/** runProductInstanceMix() over a mix of state.range (0) instances, instance i made by
    makeInstance (i) (a std::unique_ptr to an instance), a quarter of a second of audio at
    `rate` per pass in blocks of blockSize. */
template <typename MakeInstance>
void runMadeInstanceMix (benchmark::State& state, float rate, int blockSize, bool alternating, MakeInstance&& makeInstance)
{
    std::vector<decltype (makeInstance (0))> mix;
    for (int i = 0; i < (int) state.range (0); ++i)
        mix.push_back (makeInstance (i));
    runProductInstanceMix (state, mix, (int) rate / 4, blockSize, rate, alternating);
}
