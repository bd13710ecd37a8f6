// The processor core's per-block costs: the allocation guard's pass-through on
// a thread that may allocate (next to plain malloc/free), and the engine
// manager's block with and without a fade.
#include <core/allocation/AllocatorInterceptor.h>
#include <core/algorithm/OrvaneAlgorithmManager.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
void mallocFreeBaseline (benchmark::State& state)
{
    const auto size = static_cast<size_t> (state.range (0));

    for (auto _ : state)
    {
        auto* p = std::malloc (size);
        benchmark::DoNotOptimize (p);
        std::free (p);
    }
}
BENCHMARK (mallocFreeBaseline)->Arg (16)->Arg (4096);

void guardedNewDelete (benchmark::State& state)
{
    const auto size = static_cast<size_t> (state.range (0));

    for (auto _ : state)
    {
        auto* p = ::operator new (size);
        benchmark::DoNotOptimize (p);
        ::operator delete (p);
    }
}
BENCHMARK (guardedNewDelete)->Arg (16)->Arg (4096);

/** Scales its block by a constant, standing in for an engine's own work. */
struct GainEngine final : OrvaneAlgorithm
{
    void prepare (float) override {}
    void process (float** channels, int start, int numSamples, int numChannels, float**, int) noexcept override
    {
        for (int ch = 0; ch < numChannels; ++ch)
            for (int s = start; s < start + numSamples; ++s)
                channels[ch][s] *= 0.999f;
    }
    int getLatencySamples() const override { return 0; }
    void reset() noexcept override {}
};

void managerBlock (benchmark::State& state)
{
    const bool fading = state.range (1) != 0;
    const auto blockSize = static_cast<int> (state.range (0));
    std::array<GainEngine, 2> engines;
    OrvaneAlgorithmManager manager ({ &engines[0], &engines[1] }, &engines[0]);

    std::vector<float> left (static_cast<size_t> (blockSize), 0.5f), right (static_cast<size_t> (blockSize), 0.5f);
    float* channels[] = { left.data(), right.data() };
    int next = 1;

    for (auto _ : state)
    {
        // Keeps a fade going for the whole run when asked to.
        if (fading && ! manager.isSwitching() && ! manager.isFadingIn())
        {
            manager.setAlgorithm (&engines[static_cast<size_t> (next)], false);
            next = 1 - next;
        }

        manager.process (channels, 0, blockSize, 2, nullptr, 0);
        benchmark::DoNotOptimize (left.data());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (managerBlock)->Args ({ 512, 0 })->Args ({ 512, 1 })->Args ({ 64, 1 });
} // namespace
