#pragma once

#include <benchmark/benchmark.h>

/** Times `pass()` once an iteration over `work`, which starts each pass as a fresh copy
    of `input` (made outside the timing), as a host hands every block over new: an engine
    that ran on its own output would soon meet silence or clipped audio instead of the
    programme. `work` is what `pass` processes in place; it is set from `input` first. */
template <typename Audio, typename Pass>
void timeEachPassOnAFreshCopy (benchmark::State& state, const Audio& input, Audio& work, Pass&& pass)
{
    work = input;
    for (auto _ : state)
    {
        pass();
        benchmark::DoNotOptimize (work[0].data());
        state.PauseTiming();
        work = input;
        state.ResumeTiming();
    }
}

/** The counter "cpu_s_per_audio_s": CPU seconds per second of audio, each iteration having
    run `audioSecondsPerIteration` of it. */
inline void countCpuSecondsPerAudioSecond (benchmark::State& state, double audioSecondsPerIteration)
{
    state.counters["cpu_s_per_audio_s"] = benchmark::Counter ((double) state.iterations() * audioSecondsPerIteration,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
