// Runs the saturator engine over a fixed stretch of full-scale noise bursts so that an
// instruction counter gives a repeatable cost per sample, free of the timing noise of a
// shared machine:
//   valgrind --tool=callgrind --toggle-collect='*measuredRun*' fervida_instruction_count [settings] [rate] [instances]
// settings: "defaults" (the plug-in's: anti-aliasing on, 3 dB drive, split half-waves,
// full detail), "heavy" (the engine benchmark's: 18 dB drive, hardness 0.3, full detail)
// or "heavy-plain" (the same with anti-aliasing off, not oversampled). With several
// instances each runs its own programme and they take turns block by block, as a host's
// mix runs them, so that a cache simulation shows what a block needs once the other
// instances' blocks have run. Every engine is prepared and run past its start-up fades
// outside measuredRun. Instructions per sample = the collected count divided by the
// samples printed (all instances' together).

#include "FervidaProgramme.h"
#include "FervidaTestRig.h"
#include "InstancesInTurn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
struct Instance
{
    std::unique_ptr<FervidaRig> rig;
    std::vector<float> left, right;
};

void processBlock (Instance& instance, int start, int samples) noexcept
{
    float* channels[] = { instance.left.data() + start, instance.right.data() + start };
    instance.rig->engine->process (channels, 0, samples, 2, nullptr, 0);
}
} // namespace

int main (int argc, char** argv)
{
    const bool heavy = argc > 1 && std::strncmp (argv[1], "heavy", 5) == 0;
    const bool plain = argc > 1 && std::strcmp (argv[1], "heavy-plain") == 0;
    const float rate = argc > 2 ? (float) std::atof (argv[2]) : 48000.0f;
    const int count = argc > 3 ? std::max (std::atoi (argv[3]), 1) : 1;

    FervidaSettings settings;
    settings.antiAliasing = ! plain;
    settings.factor = plain ? 1 : 2;
    settings.detailOn = true;
    settings.detail = 1.0f;
    settings.driveDb = heavy ? 18.0f : 3.0f;
    settings.shape = heavy ? 0.3f : 0.0f;
    settings.symmetryOn = ! heavy;

    std::vector<Instance> mix ((size_t) count);
    const int length = measuredLength (rate, count);
    for (size_t i = 0; i < mix.size(); ++i)
    {
        auto& instance = mix[i];
        const auto seed = 1u + 4u * (unsigned) i;
        instance.rig = std::make_unique<FervidaRig> (rate, settings);
        instance.left = fervidaProgramme (settleSamples (*instance.rig), seed);
        instance.right = fervidaProgramme (settleSamples (*instance.rig), seed + 1);
    }
    runInTurn (mix, (int) mix.front().left.size(), 512, processBlock);
    for (size_t i = 0; i < mix.size(); ++i)
    {
        const auto seed = 3u + 4u * (unsigned) i;
        mix[i].left = fervidaProgramme (length, seed);
        mix[i].right = fervidaProgramme (length, seed + 1);
    }
    measuredRun (mix, length, 512, processBlock);
    std::printf ("samples %zu\n", mix.front().left.size() * mix.size());
    return 0;
}
