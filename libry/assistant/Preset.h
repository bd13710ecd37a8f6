#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace ry
{
/** One preset of the host's list, as the dataset wizard shows and selects it.
    Message thread only. */
struct Preset
{
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetChanged (Preset& preset) = 0;
    };

    /** Reads one element of the host's list ("id", "name", "author", "category" as
        text, "tags" as a list of texts); missing keys give empty values. */
    static std::shared_ptr<Preset> fromJson (const juce::var& element);

    /** Stores the selection and tells the listeners when it changes. */
    void setSelected (bool shouldBeSelected);

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    juce::String id;
    juce::String name;
    juce::String author;
    juce::String category;
    juce::StringArray tags;
    bool selected = false;
    juce::ListenerList<Listener> listeners;
};
} // namespace ry
