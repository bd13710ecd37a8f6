#pragma once

#include "core/processor/FilterbankAudioProcessor.h"
#include "support/PrivateTemporary.h"
#include "support/WithoutAudio.h"

#include <cstdlib>

/** Points HOME at a fresh empty folder for one test, so the Music folder, the maker's
    folder and the settings files start out missing. Create processors after it and
    destroy them before it goes. */
class ScopedTestHome
{
public:
    ScopedTestHome()
    {
        if (const auto* old = std::getenv ("HOME"))
            previousHome = old;
        setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~ScopedTestHome() { setenv ("HOME", previousHome.toRawUTF8(), 1); }

    juce::File getHome() const { return home.getFile(); }
    juce::File getMusicFolder() const { return getHome().getChildFile ("Music"); }

private:
    // Made for this process alone: test processes run side by side never share a home.
    PrivateTemporaryFolder home { "orvane-home" };
    juce::String previousHome;
};

/** The least a product adds to the filter-bank layer: its band parameters, the
    parameter tree, and a record of band hand-overs. */
class TestFilterbankProcessor : public WithoutAudio<FilterbankAudioProcessor>
{
public:
    static ProductInfo testProduct() { return { "Testprod", "Orvane Testprod", "tst8", "1.15.6" }; }

    explicit TestFilterbankProcessor (const ProductInfo& product = testProduct())
        : WithoutAudio<FilterbankAudioProcessor> (product, BusesProperties()
                                                               .withInput ("Input", juce::AudioChannelSet::stereo())
                                                               .withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
        createBandParameters (8, "Number of Bands", "Band Center ", "Band Solo ");
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        addParameters (layout);
        parameters = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager, "PARAMETERS", std::move (layout));
    }

    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override
    {
        OrvaneAudioProcessor::addParameters (layout);
        FilterbankAudioProcessor::addParameters (layout);
    }

    /** What a product's prepareToPlay does before the forced update. */
    void takeBandLayoutFromParameters()
    {
        FilterbankAudioProcessor::takeBandLayoutFromParameters();
        updateFilterBank (true);
    }

    void filterBankChanged() override
    {
        ++bandChanges;
        lastChangeOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        handedOverCount = readBandSnapshot().count;
    }

    void insertBand (int) override {}
    void removeBand (int) override {}
    void remapBandParameters (std::vector<float>&, std::vector<float>&) override {}

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
    {
        ++parameterChanges;
        OrvaneAudioProcessor::audioProcessorParameterChanged (p, index, value);
    }

    std::unique_ptr<juce::AudioProcessorValueTreeState> parameters;
    int bandChanges = 0;
    int handedOverCount = 0;
    bool lastChangeOnMessageThread = false;
    int parameterChanges = 0;
};

/** Records the action messages a broadcaster delivers on the message thread. */
struct MessageRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};
