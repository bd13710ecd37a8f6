// Runs the saturator engine over a fixed stretch of full-scale noise bursts so that an
// instruction counter gives a repeatable cost per sample, free of the timing noise of a
// shared machine:
//   valgrind --tool=callgrind --toggle-collect='*measuredRun*' fervida_instruction_count [settings] [rate]
// settings: "defaults" (the plug-in's: anti-aliasing on, 3 dB drive, split half-waves,
// full detail) or "heavy" (the engine benchmark's: 18 dB drive, hardness 0.3, full detail).
// The engine is prepared and run past its start-up fades outside measuredRun.
// Instructions per sample = the collected count divided by the samples printed.

#include "FervidaProgramme.h"
#include "FervidaTestRig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
void runBlocks (FervidaRig& rig, std::vector<float>& left, std::vector<float>& right)
{
    for (size_t start = 0; start < left.size(); start += 512)
    {
        float* channels[] = { left.data() + start, right.data() + start };
        rig.engine->process (channels, 0, (int) std::min ((size_t) 512, left.size() - start), 2, nullptr, 0);
    }
}

// The one stretch the counter collects.
__attribute__ ((noinline)) void measuredRun (FervidaRig& rig, std::vector<float>& left, std::vector<float>& right)
{
    runBlocks (rig, left, right);
}
} // namespace

int main (int argc, char** argv)
{
    const bool heavy = argc > 1 && std::strcmp (argv[1], "heavy") == 0;
    const float rate = argc > 2 ? (float) std::atof (argv[2]) : 48000.0f;

    FervidaSettings settings;
    settings.antiAliasing = true;
    settings.factor = 2;
    settings.detailOn = true;
    settings.detail = 1.0f;
    settings.driveDb = heavy ? 18.0f : 3.0f;
    settings.shape = heavy ? 0.3f : 0.0f;
    settings.symmetryOn = ! heavy;

    FervidaRig rig (rate, settings);
    auto warmUpLeft = fervidaProgramme (settleSamples (rig), 1), warmUpRight = fervidaProgramme (settleSamples (rig), 2);
    runBlocks (rig, warmUpLeft, warmUpRight);
    auto left = fervidaProgramme ((int) rate / 2, 3), right = fervidaProgramme ((int) rate / 2, 4);
    measuredRun (rig, left, right);
    std::printf ("samples %zu\n", left.size());
    return 0;
}
