#pragma once

#include "DatasetInfoModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ry
{
/** The dataset wizard's second step: the dataset's name (up to 32 characters) and an
    optional description (up to 512), each with the characters left. Every edit goes
    through the model's commands and back, so an editor never holds more than its limit. Message
    thread only. */
class DatasetInfoPage : public juce::Component,
                        public DatasetInfoModel::Listener,
                        public juce::Button::Listener,
                        public juce::TextEditor::Listener
{
public:
    explicit DatasetInfoPage (DatasetInfoModel& infoModel);
    ~DatasetInfoPage() override;

    void update();
    void resized() override;
    void lookAndFeelChanged() override;
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void datasetDetailsChanged() override { update(); }

    DatasetInfoModel& model;
    juce::Label titleLabel, nameLabel;
    juce::TextEditor nameEditor;
    juce::Label nameCounter, descriptionLabel;
    juce::TextEditor descriptionEditor;
    juce::Label descriptionCounter;
    juce::TextButton backButton { "BACK" }, exitButton { "EXIT" }, nextButton { "NEXT" };
};
} // namespace ry
