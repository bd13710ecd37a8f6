// CPU cost of the built Altivo and Fervida LV2s next to limiters and a saturator of
// other makers, hosted the same way through JUCE's LV2 host, on the same mix, block
// 512, 48 and 96 kHz. The counter "audio" is seconds of audio processed per second of
// CPU: its inverse is the CPU seconds each second of audio costs. Peers that are not
// installed (Debian's calf-plugins and lsp-plugins-lv2) are skipped.
#include "hosting/PluginHost.h"
#include "render/DemoMix.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;

struct Subject
{
    const char* name;
    juce::String uri;
    juce::String parameterName; // a parameter to set, or empty
    juce::String parameterText; // the value to set it to, as the host's menu names it
};

void runPlugin (benchmark::State& state, const Subject& subject, double rate)
{
    juce::String error;
    auto plugin = hosting::loadLv2Plugin (subject.uri, rate, blockSize, error);
    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    if (subject.parameterName.isNotEmpty())
        for (auto* p : plugin->getParameters())
            if (p->getName (100) == subject.parameterName)
                p->setValueNotifyingHost (p->getValueForText (subject.parameterText));

    const auto mix = makeDemoMix (rate, 10.0);
    juce::AudioBuffer<float> buffer (std::max (2, plugin->getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, mix, c, position, blockSize);
        plugin->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position = position + 2 * blockSize <= mix.getNumSamples() ? position + blockSize : 0;
    }
    state.counters["audio"] = benchmark::Counter ((double) blockSize / rate, benchmark::Counter::kIsIterationInvariantRate);
    plugin->releaseResources();
}

const juce::String altivoUri { "https://orvane.audio/plugins/Altivo" };
const Subject subjects[] = {
    { "Altivo_defaults", altivoUri, {}, {} },
    { "Altivo_truepeak", altivoUri, "True Peak", "On" },
    { "Calf_MultibandLimiter", "http://calf.sourceforge.net/plugins/MultibandLimiter", {}, {} },
    { "LSP_limiter_stereo_x8", "http://lsp-plug.in/plugins/lv2/limiter_stereo", "Oversampling", "Full x8(2L)" },
#ifdef FERVIDA_LV2_FOLDER
    { "Fervida_antialiasing_off", "https://orvane.audio/plugins/Fervida", "Anti-Aliasing", "Off" },
    { "Fervida_antialiasing_on", "https://orvane.audio/plugins/Fervida", "Anti-Aliasing", "On" },
    { "Calf_Saturator", "http://calf.sourceforge.net/plugins/Saturator", {}, {} },
#endif
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Our bundle from the build tree first, then the system's.
    juce::String path (ALTIVO_LV2_FOLDER);
#ifdef FERVIDA_LV2_FOLDER
    path << ":" << FERVIDA_LV2_FOLDER;
#endif
    path << ":" << juce::SystemStats::getEnvironmentVariable ("LV2_PATH", "/usr/lib/lv2:/usr/local/lib/lv2");
    setenv ("LV2_PATH", path.toRawUTF8(), 1);

    for (double rate : { 48000.0, 96000.0 })
        for (const auto& subject : subjects)
            benchmark::RegisterBenchmark ((juce::String (subject.name) + "/" + juce::String ((int) rate)).toRawUTF8(),
                                          [&subject, rate] (benchmark::State& state) { runPlugin (state, subject, rate); })
                ->MinTime (3.0);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
