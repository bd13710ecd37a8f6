#pragma once

#include "DatasetGenerateModel.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

namespace ry
{
/** The dataset wizard's third step: one line per generated example with its outcome,
    the progress in the title, STOP while the generation runs and BACK once it ends.
    Message thread only. */
class DatasetGeneratePage : public juce::Component, public DatasetGenerateModel::Listener, public juce::Button::Listener
{
public:
    explicit DatasetGeneratePage (DatasetGenerateModel& generateModel);
    ~DatasetGeneratePage() override;

    void update();
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void datasetGenerateChanged() override { update(); }

    DatasetGenerateModel& model;
    juce::Label titleLabel;
    juce::Viewport viewport;
    juce::Component listContent;
    std::vector<std::unique_ptr<juce::Label>> resultLabels;
    juce::TextButton exitButton { "EXIT" }, stopButton { "STOP" }, backButton { "BACK" }, uploadButton { "UPLOAD" };
};
} // namespace ry
