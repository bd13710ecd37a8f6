// Feeds arbitrary bytes to a processor's host state reader, the way a host
// hands back whatever a project file holds. Every input must leave the process
// running; the sanitizers report anything that reads or writes out of bounds.
#include <core/processor/OrvaneAudioProcessor.h>
#include <core/state/OrvaneHostStateText.h>
#include <core/parameters/OrvaneParameterChoice.h>
#include <core/parameters/OrvaneParameterFloat.h>
#include <presets/OrvanePresetManager.h>
#include "support/PrivateTemporary.h"
#include "support/WithoutAudio.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
class FuzzProcessor final : public WithoutAudio<OrvaneAudioProcessor>
{
public:
    FuzzProcessor()
        : WithoutAudio<OrvaneAudioProcessor> (ProductInfo { "Fuzzprod", "Orvane Fuzzprod", "fzz8", "1.15.6" },
                                              BusesProperties()
                                                  .withInput ("Input", juce::AudioChannelSet::stereo())
                                                  .withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        addParameters (layout);
        parameters = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager, "PARAMETERS", std::move (layout));
    }

    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override
    {
        OrvaneAudioProcessor::addParameters (layout);
        layout.add (std::make_unique<OrvaneParameterFloat> (juce::ParameterID { "gain", 1 }, "Gain", -24.0f, 24.0f, 0.0f),
                    std::make_unique<OrvaneParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                             juce::StringArray { "A", "B", "C" }, 1));
    }

    std::unique_ptr<juce::AudioProcessorValueTreeState> parameters;
};

FuzzProcessor* processor = nullptr;
juce::File home;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // A home folder of this run's own (fuzz runs may overlap), and no real update service.
    home = PrivateTemporary::makeFolder ("orvane-chunk-fuzz-home");
    std::atexit ([] { home.deleteRecursively(); });
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("ORVANE_UPDATE_URL", "http://127.0.0.1:9/pluginVersion.php", 1);
    setenv ("ORVANE_UPDATE_FALLBACK_URL", "http://127.0.0.1:9/pluginVersion.php", 1);

    juce::initialiseJuce_GUI();
    processor = new FuzzProcessor(); // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto count = static_cast<int> (std::min<std::size_t> (size, 1 << 20));
    processor->setStateInformation (data, count);

    // A state that was read must write back and read again.
    juce::MemoryBlock written;
    processor->getStateInformation (written);
    processor->setStateInformation (written.getData(), static_cast<int> (written.getSize()));
    return 0;
}
