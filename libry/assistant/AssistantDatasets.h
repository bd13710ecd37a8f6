#pragma once

#include "AssistantProduct.h"
#include "DatasetBuilder.h"
#include "DatasetServices.h"
#include "HostBridge.h"

#include <RyApi.h>

#include <functional>

namespace ry
{
/** The dataset side of the assistant: the wizard's models (which its pages drive
    themselves) over the host's settings and presets, the upload of a finished dataset
    for the product's schema, and the mark that examples are being generated. Message
    thread. */
class AssistantDatasets : private DatasetServices
{
public:
    /** `showChatPage` is the wizard's way out, back to the chat. */
    AssistantDatasets (RyApi& api, const AssistantProduct& product, HostBridge& host, std::function<void()> showChatPage);

    DatasetBuilder& getBuilder() noexcept { return builder; }
    /** True while the wizard makes the host play examples: the host's settings changes
        are then not the user's, and no conversation opens. */
    bool isGeneratingExamples() const noexcept { return generatingExamples; }

private:
    void uploadDataset (const juce::String& name, const juce::String& description, const juce::var& examples,
                        std::function<void (std::shared_ptr<Dataset>)> onSuccess, ErrorCallback onError) override;
    void setGeneratingExamples (bool generating) override { generatingExamples = generating; }
    void showChatPage() override { chatPage(); }

    RyApi& api;
    const AssistantProduct& product;
    std::function<void()> chatPage;
    bool generatingExamples = false;
    DatasetBuilder builder;

    JUCE_DECLARE_NON_COPYABLE (AssistantDatasets)
};
} // namespace ry
