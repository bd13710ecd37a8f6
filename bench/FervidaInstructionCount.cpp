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

void runBlocks (std::vector<Instance>& mix)
{
    const size_t length = mix.front().left.size();
    for (size_t start = 0; start < length; start += 512)
        for (auto& instance : mix)
        {
            float* channels[] = { instance.left.data() + start, instance.right.data() + start };
            instance.rig->engine->process (channels, 0, (int) std::min ((size_t) 512, length - start), 2, nullptr, 0);
        }
}

// The one stretch the counter collects.
__attribute__ ((noinline)) void measuredRun (std::vector<Instance>& mix)
{
    runBlocks (mix);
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
    // Half a second, or a sixteenth of one for each of many instances, so that a mix stays
    // as quick to simulate as one instance.
    const int length = count > 1 ? (int) rate / 16 : (int) rate / 2;
    for (size_t i = 0; i < mix.size(); ++i)
    {
        auto& instance = mix[i];
        const auto seed = 1u + 4u * (unsigned) i;
        instance.rig = std::make_unique<FervidaRig> (rate, settings);
        instance.left = fervidaProgramme (settleSamples (*instance.rig), seed);
        instance.right = fervidaProgramme (settleSamples (*instance.rig), seed + 1);
    }
    runBlocks (mix);
    for (size_t i = 0; i < mix.size(); ++i)
    {
        const auto seed = 3u + 4u * (unsigned) i;
        mix[i].left = fervidaProgramme (length, seed);
        mix[i].right = fervidaProgramme (length, seed + 1);
    }
    measuredRun (mix);
    std::printf ("samples %zu\n", mix.front().left.size() * mix.size());
    return 0;
}
