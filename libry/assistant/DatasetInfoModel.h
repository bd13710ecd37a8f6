#pragma once

#include "DatasetBuilderStepModel.h"

#include <juce_events/juce_events.h>

namespace ry
{
/** Step 1 of the dataset wizard: the dataset's name and description, written directly
    by the page. Message thread only. */
class DatasetInfoModel : public DatasetBuilderStepModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void datasetDetailsChanged() = 0;
    };

    using DatasetBuilderStepModel::DatasetBuilderStepModel;

    void reset() override;
    bool isNextAllowed() const override { return name.isNotEmpty(); }

    void sendChanged()
    {
        listeners.call ([] (Listener& l) { l.datasetDetailsChanged(); });
    }
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    juce::String name;
    juce::String description;
    juce::ListenerList<Listener> listeners;
};
} // namespace ry
