// Runs the limiter engine over a fixed stretch of a pop mix so that an instruction
// counter gives a repeatable cost per sample, free of the timing noise of a shared
// machine:
//   valgrind --tool=callgrind --toggle-collect='measuredRun*' altivo_instruction_count [truepeak] [rate]
// The engine is prepared and run past its start-up fades outside measuredRun, so the
// count covers steady processing only. Instructions per sample = the collected count
// divided by the samples this program prints. Settings as the stage benchmark's whole
// engine: 26 bands in the 28-band engine, block 512, with the meter channels summarising
// as many values per entry as the plug-in's processor has them do.

#include "AltivoWholeEngineSettings.h"
#include "LimiterTestRig.h"

#include <cstdio>
#include <cstdlib>

namespace
{
void runBlocks (AltivoSharedState& shared, OrvaneAlgorithm& engine, float rate, const LimiterSettings& settings,
                std::vector<std::vector<float>>& audio)
{
    const int length = (int) audio[0].size();
    for (int start = 0; start < length; start += 512)
    {
        writeSnapshot (shared, rate, settings, false);
        float* channels[] = { audio[0].data() + start, audio[1].data() + start };
        engine.process (channels, 0, std::min (512, length - start), 2, nullptr, 0);
    }
}

// The one stretch the counter collects.
__attribute__ ((noinline)) void measuredRun (AltivoSharedState& shared, OrvaneAlgorithm& engine, float rate,
                                             const LimiterSettings& settings, std::vector<std::vector<float>>& audio)
{
    runBlocks (shared, engine, rate, settings, audio);
}
} // namespace

int main (int argc, char** argv)
{
    const bool truePeak = argc > 1 && std::atoi (argv[1]) != 0;
    const float rate = argc > 2 ? (float) std::atof (argv[2]) : 48000.0f;

    const auto settings = wholeEngineSettings (truePeak);

    AltivoSharedState shared;
    auto engine = makeEngine<28> (shared);
    prepareLimiter (shared, *engine, rate, settings);

    const int samplesPerEntry = 256 * (rate >= 100000.0f ? 4 : rate >= 50000.0f ? 2 : 1);
    for (auto* channel : { &shared.inputOverCeilingHistory, &shared.inputPeakHistory, &shared.outputPeakHistory })
        channel->setSamplesPerEntry (samplesPerEntry);
    for (auto* group : { &shared.inputPeakMeters, &shared.outputPeakMeters, &shared.inputRmsMeters, &shared.outputRmsMeters,
                         &shared.bandGainMeters, &shared.bandTransientMeters })
        for (auto& channel : *group)
            channel.setSamplesPerEntry (samplesPerEntry);

    auto warmUp = popMix (engine->getLatencySamples() + 8192, rate, 3);
    runBlocks (shared, *engine, rate, settings, warmUp);

    const int length = 512 * 48;
    auto audio = popMix (length, rate);
    measuredRun (shared, *engine, rate, settings, audio);
    std::printf ("samples %d\n", length);
    return 0;
}
