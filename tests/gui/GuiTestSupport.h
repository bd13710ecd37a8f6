#pragma once

#include "GalleryParameterHost.h"

using ParameterHost = GalleryParameterHost;

/** Records what a widget tells the host about one parameter: "begin", "set <value>", "end". */
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureRecorder() override { parameter.removeListener (this); }

    juce::StringArray events;

    /** The events with every value replaced by "set" and runs of sets collapsed. */
    juce::String shape() const
    {
        juce::StringArray kinds;
        for (const auto& e : events)
        {
            const auto kind = e.upToFirstOccurrenceOf (" ", false, false);
            if (kinds.isEmpty() || kinds[kinds.size() - 1] != kind || kind != "set")
                kinds.add (kind);
        }
        return kinds.joinIntoString (",");
    }

    juce::String sequence() const { return events.joinIntoString (","); }

private:
    void parameterValueChanged (int, float value) override { events.add ("set " + juce::String (value, 3)); }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
};
