#pragma once

#include "DatasetBuilderStepModel.h"

#include <juce_events/juce_events.h>

namespace ry
{
/** Step 1 of the dataset wizard: the dataset's name (up to 32 characters) and an
    optional description (up to 512). Views change them only through its commands, which
    keep the limits and tell the listeners. Message thread only. */
class DatasetInfoModel : public DatasetBuilderStepModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void datasetDetailsChanged() = 0;
    };

    static constexpr int maxNameLength = 32;
    static constexpr int maxDescriptionLength = 512;

    using DatasetBuilderStepModel::DatasetBuilderStepModel;

    void reset() override;
    bool isNextAllowed() const override { return name.isNotEmpty(); }

    /** Keeps the first `maxNameLength` characters of `text` as the name; the listeners
        hear of it when that changes the name. */
    void setName (const juce::String& text);
    /** The same for the description and `maxDescriptionLength`. */
    void setDescription (const juce::String& text);

    const juce::String& getName() const noexcept { return name; }
    const juce::String& getDescription() const noexcept { return description; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

private:
    void sendChanged()
    {
        listeners.call ([] (Listener& l) { l.datasetDetailsChanged(); });
    }

    juce::String name;
    juce::String description;
    juce::ListenerList<Listener> listeners;
};
} // namespace ry
