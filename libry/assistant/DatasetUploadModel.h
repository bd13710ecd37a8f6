#pragma once

#include "DatasetBuilderStepModel.h"
#include "DatasetServices.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace ry
{
/** Step 3 of the dataset wizard: sends the examples with the dataset's name and
    description and the plug-in's schema and schema hash to the assistant service.
    Message thread only. */
class DatasetUploadModel : public DatasetBuilderStepModel, public std::enable_shared_from_this<DatasetUploadModel>
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void datasetUploadChanged() = 0;
    };

    DatasetUploadModel (DatasetSteps& owner, DatasetServices& server);

    void reset() override;
    bool isNextAllowed() const override { return datasetId.isNotEmpty() || errorMessage.isNotEmpty(); }

    /** Starts an upload unless one runs or there is no name or no example. */
    void upload();

    void sendChanged()
    {
        listeners.call ([] (Listener& l) { l.datasetUploadChanged(); });
    }
    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    DatasetServices& server;
    bool uploading = false;
    juce::String name;
    juce::String description;
    juce::Array<juce::var> examples;
    juce::String datasetId;
    juce::String errorMessage;
    juce::ListenerList<Listener> listeners;
};
} // namespace ry
