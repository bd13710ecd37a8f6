// CPU cost of the built Altivo, Fervida and Tonalis LV2s next to limiters, a saturator
// and a linear-phase graphic equaliser of other makers, hosted the same way through
// JUCE's LV2 host, on the same mix, block 512, 48 and 96 kHz. The counter "audio" is
// seconds of audio processed per second of CPU: its inverse is the CPU seconds each
// second of audio costs. Peers that are not installed (Debian's calf-plugins and
// lsp-plugins-lv2) are skipped.
#include "hosting/PluginHost.h"
#include "render/DemoMix.h"
#include "support/PrivateTemporary.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;

struct Subject
{
    const char* name;
    juce::String uri;
    /** Parameters to set, by name, to values as the host's menus name them. */
    std::vector<std::pair<juce::String, juce::String>> settings;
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
    for (const auto& [name, text] : subject.settings)
        for (auto* p : plugin->getParameters())
            if (p->getName (100) == name)
                p->setValueNotifyingHost (p->getValueForText (text));

    const auto mix = makeDemoMix (rate, 10.0);
    // Room for every input (a sidechain's too, left silent) and every output.
    juce::AudioBuffer<float> buffer (std::max ({ 2, plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels() }),
                                     blockSize);
    buffer.clear();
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

/** A +6 dB plateau over the bands from 400 Hz to 5 kHz, on each equaliser's own bands. */
std::vector<std::pair<juce::String, juce::String>> lspPlateau()
{
    std::vector<std::pair<juce::String, juce::String>> settings { { "Equalizer mode", "FIR" } };
    for (const char* band : { "400", "500", "630", "800", "1K", "1.25K", "1.6K", "2K", "2.5K", "3.15K", "4K", "5K" })
        settings.push_back ({ juce::String ("Band gain ") + band, "1.99526" });
    return settings;
}

std::vector<std::pair<juce::String, juce::String>> tonalisPlateau()
{
    std::vector<std::pair<juce::String, juce::String>> settings;
    for (int band = 5; band <= 16; ++band) // centres 503 Hz to 4.4 kHz; 50 % of the 12 dB range
        settings.push_back ({ "Band Gain " + juce::String (band), "50" });
    return settings;
}

const juce::String altivoUri { "https://orvane.audio/plugins/Altivo" };
const Subject subjects[] = {
    { "Altivo_defaults", altivoUri, {} },
    { "Altivo_truepeak", altivoUri, { { "True Peak", "On" } } },
    { "Calf_MultibandLimiter", "http://calf.sourceforge.net/plugins/MultibandLimiter", {} },
    { "LSP_limiter_stereo_x8", "http://lsp-plug.in/plugins/lv2/limiter_stereo", { { "Oversampling", "Full x8(2L)" } } },
    { "Tonalis_26_bands_plateau", "https://orvane.audio/plugins/Tonalis", tonalisPlateau() },
    { "LSP_graph_equalizer_x32_FIR_plateau", "http://lsp-plug.in/plugins/lv2/graph_equalizer_x32_stereo", lspPlateau() },
#ifdef FERVIDA_LV2_FOLDER
    { "Fervida_antialiasing_off", "https://orvane.audio/plugins/Fervida", { { "Anti-Aliasing", "Off" } } },
    { "Fervida_antialiasing_on", "https://orvane.audio/plugins/Fervida", { { "Anti-Aliasing", "On" } } },
    { "Calf_Saturator", "http://calf.sourceforge.net/plugins/Saturator", {} },
#endif
};
} // namespace

int main (int argc, char** argv)
{
    // JUCE's LV2 host always searches ~/.lv2 first, and a copy installed there by the
    // render command would be measured in place of this build's: the bench runs with
    // an empty home of its own.
    const PrivateTemporaryFolder homeFolder ("peer-bench-home");
    const auto& home = homeFolder.getFile();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    juce::ScopedJuceInitialiser_GUI juce;
    // Our bundle from the build tree first, then the system's.
    juce::String path (ALTIVO_LV2_FOLDER);
    path << ":" << TONALIS_LV2_FOLDER;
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
    home.deleteRecursively();
    return 0;
}
