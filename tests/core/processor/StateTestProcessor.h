/*
 * Builds a processor whose own parameter tree and recording hooks let a test watch state being
 * saved and restored. The constructor creates the two extra parameters, passes them through
 * addParameters into a layout, and hands that layout to the tree. The hooks then either append
 * what they receive to public vectors or answer from public sets, so a test fills the sets before
 * the state code runs and reads the vectors afterwards. A separate listener tallies parameter
 * notifications.
 */
#pragma once

#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "support/WithoutAudio.h"

#include <core/processor/OrvaneIdentifiers.h>
#include <core/parameters/OrvaneParameterChoice.h>
#include <core/parameters/OrvaneParameterFloat.h>
#include <presets/OrvanePresetManager.h>

#include <set>
#include <utility>
#include <vector>

/** The six base parameters plus two of its own ("gain" 0..1 at 0.3, "mode" with
    three choices at index 2), with hooks that record what the state code hands
    to the product. */
class StateTestProcessor : public WithoutAudio<OrvaneAudioProcessor>
{
public:
    static ProductInfo product() { return { "Statetest", "Orvane Statetest", "tst8", "1.15.6" }; }

    StateTestProcessor()
        : WithoutAudio<OrvaneAudioProcessor> (product(), BusesProperties()
                                                             .withInput ("Input", juce::AudioChannelSet::stereo())
                                                             .withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
        /* Both raw pointers must be set before addParameters runs, since it wraps whatever they
           hold at that moment. */
        gain = new OrvaneParameterFloat ({ "gain", 1 }, "Gain", 0.0f, 1.0f, 0.3f);
        mode = new OrvaneParameterChoice ({ "mode", 1 }, "Mode", { "A", "B", "C" }, 2);

        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        /* A virtual call in a constructor goes to the class under construction, so this reaches
           the override below. */
        addParameters (layout);
        parameters = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager, "PARAMETERS", std::move (layout));
    }

    void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override
    {
        OrvaneAudioProcessor::addParameters (layout);
        /* Ownership passes to the layout here, and gain and mode stay as plain observers. A second
           call would give the same objects a second owner, so this may run just once per
           processor. */
        layout.add (std::unique_ptr<OrvaneParameterFloat> (gain), std::unique_ptr<OrvaneParameterChoice> (mode));
    }

    void applyUnknownParameter (const juce::String& identifier, float value) override
    {
        /* Recorded in order of arrival, duplicates included, and not forwarded to the base. */
        unknown.emplace_back (identifier, value);
    }

    void applyLegacyParameter (const juce::String& identifier, float value) override
    {
        /* Recorded before forwarding, so the entry is there whatever the base does with the value. */
        legacy.emplace_back (identifier, value);
        OrvaneAudioProcessor::applyLegacyParameter (identifier, value);
    }

    /* Both answers come from the sets alone, without asking the base. While a set is empty its
       answer is false for every identifier. */
    bool shouldSkipParameterInState (const juce::String& identifier) override { return skippedInState.count (identifier) != 0; }
    bool isHostOnlyParameter (const juce::String& identifier) override { return hostOnly.count (identifier) != 0; }

    OrvaneParameter& parameter (const juce::String& identifier)
    {
        /* The cast passes over parameters of other types. An unknown identifier throws, so a
           misspelt name fails the test instead of returning null. */
        for (auto* p : getParameters())
            if (auto* orvane = dynamic_cast<OrvaneParameter*> (p); orvane != nullptr && orvane->getParameterID() == identifier)
                return *orvane;

        throw std::runtime_error ("no parameter " + identifier.toStdString());
    }

    float plain (const juce::String& identifier)
    {
        auto& p = parameter (identifier);
        /* getValue gives the normalised 0..1 value, which the parameter's own range turns back
           into plain units. */
        return p.convertFrom0to1 (p.getValue());
    }

    OrvaneParameterFloat* gain = nullptr;
    OrvaneParameterChoice* mode = nullptr;
    std::unique_ptr<juce::AudioProcessorValueTreeState> parameters;
    std::vector<std::pair<juce::String, float>> unknown, legacy;
    std::set<juce::String> skippedInState, hostOnly;
};

/** Counts change gestures and value notifications of a processor's parameters. */
struct GestureCounter : juce::AudioProcessorListener
{
    /* The index and value are ignored, so the totals run over all parameters of every processor
       listened to. */
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    /* Begins and ends are counted apart so that an unbalanced gesture shows. */
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }

    int changes = 0, begins = 0, ends = 0;
};
