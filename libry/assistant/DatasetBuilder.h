#pragma once

#include "DatasetContentModel.h"
#include "DatasetGenerateModel.h"
#include "DatasetInfoModel.h"
#include "DatasetServices.h"
#include "DatasetUploadModel.h"

#include <functional>
#include <memory>

namespace ry
{
/** The dataset wizard's state: its four step models and the current step (0 to 3).
    Built with the server, which it reaches through DatasetServices to upload, to leave
    the dataset page and to mark the generation of examples. Message thread only, apart
    from construction. */
class DatasetBuilder : public DatasetSteps
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void datasetBuilderChanged() = 0;
    };

    /** Posts the one load of the host's preset list to the message thread. */
    DatasetBuilder (DatasetServices& server, std::function<juce::var()> settingsReader, std::function<juce::var()> presetReader,
                    std::function<void (const juce::String&)> presetLoader);

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }
    void sendChanged()
    {
        listeners.call ([] (Listener& l) { l.datasetBuilderChanged(); });
    }

    void next() override;
    void back() override;
    void exit() override;
    void setGeneratingExamples (bool generating) override;

    DatasetServices& server;
    std::shared_ptr<DatasetContentModel> contentModel;
    std::shared_ptr<DatasetInfoModel> infoModel;
    std::shared_ptr<DatasetGenerateModel> generateModel;
    std::shared_ptr<DatasetUploadModel> uploadModel;
    int currentStep = 0;
    juce::ListenerList<Listener> listeners;

private:
    void setStep (int step);

    JUCE_DECLARE_NON_COPYABLE (DatasetBuilder)
};
} // namespace ry
