#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

/** The slowest of the blocks a manual-time benchmark (UseManualTime) times one an
    iteration: time() runs the block on the steady clock and hands its time to the
    benchmark; report() sets "worst_block_ms" and, beside it, "block_budget_ms", how long
    the block's audio lasts at the rate. */
struct WorstBlockTime
{
    template <typename Block> void time (benchmark::State& state, Block&& block)
    {
        const auto start = std::chrono::steady_clock::now();
        block();
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (seconds);
        worstSeconds = std::max (worstSeconds, seconds);
    }

    void report (benchmark::State& state, int blockSize, float rate) const
    {
        state.counters["worst_block_ms"] = worstSeconds * 1000.0;
        state.counters["block_budget_ms"] = 1000.0 * blockSize / rate;
    }

    double worstSeconds = 0.0;
};
