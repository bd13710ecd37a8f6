#pragma once

#include "support/ParameterAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

/** What the host hears of each parameter of a processor while the log lives: gesture
    starts and value changes, and how many changes came outside a gesture. Editor tests
    check with it that the pages' edits reach hosts as automation and undo steps. */
struct HostGestureLog : juce::AudioProcessorParameter::Listener
{
    explicit HostGestureLog (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~HostGestureLog() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    void parameterValueChanged (int index, float) override
    {
        auto& state = states[index];
        ++state.changes;
        if (! state.inGesture)
            ++state.changesOutsideGesture;
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        auto& state = states[index];
        state.inGesture = starting;
        if (starting)
            ++state.gestures;
    }

    struct State
    {
        bool inGesture = false;
        int gestures = 0, changes = 0, changesOutsideGesture = 0;
    };
    const State& of (const juce::String& id) { return states[parameter_access::find (processor, id)->getParameterIndex()]; }

    juce::AudioProcessor& processor;
    std::map<int, State> states;
};
