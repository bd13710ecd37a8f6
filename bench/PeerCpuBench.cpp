// CPU cost of the built Altivo, Fervida and Tonalis LV2s next to limiters, a saturator
// and a linear-phase graphic equaliser of other makers, hosted the same way through
// JUCE's LV2 host, on the same mix, block 512 (the equalisers also 64, and at 96 and
// 192 kHz 32, 128 and 256), 48 and 96 kHz (the equalisers also 192 kHz),
// Tonalis also with one band gain automated (against the peer's steady cost: the peer
// designs its filters again on every change). The counter "audio" is
// seconds of audio processed per second of CPU: its inverse is the CPU seconds each
// second of audio costs. Peers that are not installed (Debian's calf-plugins and
// lsp-plugins-lv2) are skipped.
#include "hosting/PluginHost.h"
#include "render/DemoMix.h"
#include "support/PrivateTemporary.h"

#include <benchmark/benchmark.h>

namespace
{
struct Subject
{
    const char* name;
    juce::String uri;
    /** Parameters to set, by name, to values as the host's menus name them. */
    std::vector<std::pair<juce::String, juce::String>> settings;
    /** A parameter a host's automation lane moves in every block (a slow sine over 40 % of
        its range), or empty. */
    juce::String automated {};
};

void runPlugin (benchmark::State& state, const Subject& subject, double rate, int blockSize)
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

    juce::AudioProcessorParameter* automated = nullptr;
    for (auto* p : plugin->getParameters())
        if (subject.automated.isNotEmpty() && p->getName (100) == subject.automated)
            automated = p;
    const float automatedFrom = automated != nullptr ? automated->getValue() : 0.0f;
    long block = 0;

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
        if (automated != nullptr)
        {
            const double seconds = (double) (block++ * blockSize) / rate;
            const auto value = automatedFrom + 0.2f * (float) std::sin (3.14159265358979 * seconds);
            automated->setValueNotifyingHost (std::clamp (value, 0.0f, 1.0f));
        }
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
    { "Tonalis_26_bands_plateau_one_gain_automated", "https://orvane.audio/plugins/Tonalis", tonalisPlateau(), "Band Gain 10" },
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

    for (double rate : { 48000.0, 96000.0, 192000.0 })
        for (const auto& subject : subjects)
        {
            const bool equaliser = subject.uri.contains ("Tonalis") || subject.uri.contains ("graph_equalizer");
            // Only the equalisers run at 192 kHz, where their frames are longest.
            if (rate > 96000.0 && ! equaliser)
                continue;
            // At 96 and 192 kHz the equalisers also at the other blocks people track with,
            // and at 192 kHz at the longer blocks of mixing too.
            for (int blockSize : { 512, 256, 128, 64, 32, 1024, 2048, 4096 })
            {
                if (blockSize > 512 && rate < 192000.0)
                    continue;
                if (blockSize != 512 && ! equaliser)
                    continue;
                if (blockSize != 512 && blockSize != 64 && rate < 96000.0)
                    continue;
                auto name = juce::String (subject.name) + "/" + juce::String ((int) rate);
                if (blockSize != 512)
                    name << "/block" << blockSize;
                benchmark::RegisterBenchmark (name.toRawUTF8(), [&subject, rate, blockSize] (benchmark::State& state) {
                    runPlugin (state, subject, rate, blockSize);
                })->MinTime (3.0);
            }
        }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    home.deleteRecursively();
    return 0;
}
