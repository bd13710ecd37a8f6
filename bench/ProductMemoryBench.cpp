// Resident memory of a product's processor, as a host holds it: created, prepared for
// stereo at the rate and run for a few blocks, so every buffer it touches is counted.
// Built once per filter-bank product against its own createPluginFilter().
//   residentPerInstance/<rate>/<instances>: "first_MB" is what the first instance adds
//     to the process (after one instance was made and released before, so JUCE's own
//     one-off allocations are not counted), "per_extra_MB" what each further instance
//     adds (16 instances only).
//   bandCountChangePeak/<rate>: "steady_MB" is one running instance, "peak_MB" the
//     highest resident size while its band count moves across every engine size and
//     back (each change taken over on the message thread, as the timer does), both
//     above the process before the instance was made.
// Figures are in MB of 10^6 bytes, from /proc/self/statm and the kernel's peak resident size, with the
// allocator's free pages returned first, so they are what the system sees.
#include "core/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr double megabyte = 1.0e6;

double residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE);
}

/** The resident size once the allocator has handed its free pages back. */
double trimmedResidentBytes()
{
    malloc_trim (0);
    return residentBytes();
}

/** The kernel's high-water mark of the resident size (VmHWM). */
double peakResidentBytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind ("VmHWM:", 0) == 0)
            return std::stod (line.substr (6)) * 1024.0;
    return 0.0;
}

/** Starts a new high-water mark at the current resident size. */
void resetPeakResident()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

juce::AudioBuffer<float> makeNoise()
{
    juce::AudioBuffer<float> noise (numChannels, blockSize);
    std::mt19937 random (5);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (c, i, uniform (random));
    return noise;
}

void runBlocks (juce::AudioProcessor& processor, int count)
{
    static const auto noise = makeNoise();
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < count; ++b)
    {
        block.makeCopyOf (noise, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}

std::unique_ptr<juce::AudioProcessor> makeRunning (double sampleRate)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    processor->setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    // Long enough for every ring and window to have been written once.
    runBlocks (*processor, (int) (sampleRate / blockSize) + 1);
    return processor;
}

void ensureMessageManager()
{
    static juce::ScopedJuceInitialiser_GUI juce;
    // One instance made and released first: what JUCE and the framework set up once per
    // process (fonts, the message thread's queue, the allocator's arenas) is not counted.
    static const bool warmedUp = [] {
        makeRunning (48000.0).reset();
        pumpMessages (20);
        return true;
    }();
    juce::ignoreUnused (warmedUp);
}

juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& identifier)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr)
            if (ranged->getParameterID() == identifier)
                return ranged;
    return nullptr;
}

void residentPerInstance (benchmark::State& state)
{
    ensureMessageManager();
    const double sampleRate = (double) state.range (0);
    const int count = (int) state.range (1);

    for (auto _ : state)
    {
        const double empty = trimmedResidentBytes();
        std::vector<std::unique_ptr<juce::AudioProcessor>> instances;
        instances.push_back (makeRunning (sampleRate));
        const double first = trimmedResidentBytes();
        for (int i = 1; i < count; ++i)
            instances.push_back (makeRunning (sampleRate));
        const double all = trimmedResidentBytes();

        state.counters["first_MB"] = (first - empty) / megabyte;
        if (count > 1)
            state.counters["per_extra_MB"] = (all - first) / megabyte / (double) (count - 1);

        instances.clear();
        pumpMessages (5);
    }
}

void bandCountChangePeak (benchmark::State& state)
{
    ensureMessageManager();
    const double sampleRate = (double) state.range (0);

    for (auto _ : state)
    {
        const double empty = trimmedResidentBytes();
        auto processor = makeRunning (sampleRate);
        const double steady = trimmedResidentBytes();

        auto* bandCount = findParameter (*processor, "numfilters");
        resetPeakResident();
        // From the largest engine to the smallest and back, each change run until its
        // fade has ended.
        for (const int bands : { 26, 2, 14, 26 })
        {
            if (bandCount != nullptr)
                bandCount->setValueNotifyingHost (bandCount->convertTo0to1 ((float) (bands - 1)));
            for (int b = 0; b < 16; ++b)
            {
                runBlocks (*processor, 4);
                pumpMessages (1);
            }
        }
        const double peak = peakResidentBytes();

        state.counters["steady_MB"] = (steady - empty) / megabyte;
        state.counters["peak_MB"] = (peak - empty) / megabyte;

        processor.reset();
        pumpMessages (5);
    }
}
} // namespace

BENCHMARK (residentPerInstance)
    ->ArgsProduct ({ { 44100, 48000, 96000, 192000 }, { 1, 16 } })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (bandCountChangePeak)
    ->Arg (44100)
    ->Arg (48000)
    ->Arg (96000)
    ->Arg (192000)
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
