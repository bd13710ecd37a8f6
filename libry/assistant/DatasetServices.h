#pragma once

#include <Records.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>

namespace ry
{
/** What the dataset wizard needs of the assistant server that owns it: the upload of a
    finished dataset for the server's product and settings schema, the mark that examples
    are being generated (while the host's settings changes are not the user's), and the
    way back to the chat page. The server implements it; the wizard sees nothing else of
    it. Message thread. */
class DatasetServices
{
public:
    virtual ~DatasetServices() = default;

    virtual void uploadDataset (const juce::String& name, const juce::String& description, const juce::var& examples,
                                std::function<void (std::shared_ptr<Dataset>)> onSuccess,
                                std::function<void (std::optional<int>, std::optional<int>, const juce::String&)> onError) = 0;

    virtual void setGeneratingExamples (bool generating) = 0;

    virtual void showChatPage() = 0;
};
} // namespace ry
