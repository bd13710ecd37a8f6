// Runs the transient shaper engine over a fixed stretch of noise bursts so that an
// instruction counter gives a repeatable cost per sample, free of the timing noise of a
// shared machine:
//   valgrind --tool=callgrind --toggle-collect='*measuredRun*' percivo_instruction_count [rate] [instances] [bands]
// Stereo, the engine benchmark's settings (200 ms length, a window of a quarter of the
// bands each side), 26 bands unless told, block 512. With several instances each runs
// its own programme and they take turns block by block, as a host's mix runs them, so
// that a cache simulation shows what a block needs once the other instances' blocks have
// run. Every instance holds all seven engines, as the processor does, and is prepared and
// run past its latency outside measuredRun. Instructions per sample = the collected count
// divided by the samples printed (all instances' together).

#include "InstancesInTurn.h"
#include "TransientTestRig.h"

#include <cstdio>
#include <cstdlib>
#include <xmmintrin.h>

namespace
{
struct Instance
{
    std::unique_ptr<EngineSet> set = std::make_unique<EngineSet>();
    ShaperSettings settings;
    float rate = 48000.0f;
    Signal audio;
};

Signal programme (int length, unsigned seed)
{
    auto audio = noise (2, length, 0.3f, seed);
    for (auto& ch : audio)
        for (size_t i = 0; i < ch.size(); ++i)
            ch[i] *= (i % 11025) < 400 ? 2.0f : 0.5f;
    return audio;
}

void processBlock (Instance& instance, int start, int samples) noexcept
{
    writeSnapshot (instance.set->state, instance.settings, instance.rate, false);
    float* channels[] = { instance.audio[0].data() + start, instance.audio[1].data() + start };
    instance.set->forBands (instance.settings.bands)->process (channels, 0, samples, 2, nullptr, 0);
}
} // namespace

int main (int argc, char** argv)
{
    const float rate = argc > 1 ? (float) std::atof (argv[1]) : 48000.0f;
    const int count = argc > 2 ? std::max (std::atoi (argv[2]), 1) : 1;
    const int bands = argc > 3 ? std::clamp (std::atoi (argv[3]), 1, 26) : 26;
    // Flush-to-zero and denormals-are-zero, as the processor runs its blocks.
    _mm_setcsr (_mm_getcsr() | 0x8040);

    std::vector<Instance> mix ((size_t) count);
    for (size_t i = 0; i < mix.size(); ++i)
    {
        auto& instance = mix[i];
        instance.rate = rate;
        instance.settings.bands = bands;
        instance.settings.halfWidth = bands / 4;
        instance.settings.lengthMs = 200.0f;
        const auto warmUp = programme (instance.set->forBands (bands)->getLatencySamples() + 16384, 1u + 4u * (unsigned) i);
        render (*instance.set, instance.settings, warmUp, rate, 512);
    }

    const int length = measuredLength (rate, count);
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i].audio = programme (length, 3u + 4u * (unsigned) i);
    measuredRun (mix, length, 512, processBlock);
    std::printf ("samples %zu\n", (size_t) length * mix.size());
    return 0;
}
