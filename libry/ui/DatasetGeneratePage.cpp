/*
 * Shows a generation run as a growing list of result lines, with the progress in the title.
 * update() compares the number of labels with the number of results and appends what is new, so
 * calling it again without new results adds no line. resized() places the existing lines again by
 * the same pitch. The buttons pass on to the builder or the model and change nothing here
 * themselves.
 */
#include "DatasetGeneratePage.h"

#include "DatasetBuilder.h"
#include "DatasetPageLayout.h"
#include "RyLookAndFeel.h"

namespace ry
{
namespace
{
constexpr int lineHeight = 20;
constexpr int linePitch = 22;
} // namespace

DatasetGeneratePage::DatasetGeneratePage (DatasetGenerateModel& generateModel) : model (generateModel)
{
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (titleLabel);

    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (10);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::backgroundColourId, RyLookAndFeel::MiddleGrey);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, RyLookAndFeel::RyVintageGreen);
    viewport.setViewedComponent (&listContent, false);
    addAndMakeVisible (viewport);

    // EXIT stays in view during and after a run: leaving the wizard must not wait for
    // the generation to end. STOP and BACK share one place; update shows one of them.
    for (auto* button : { &exitButton, &stopButton, &backButton, &uploadButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    setWantsKeyboardFocus (true);
    update();
    model.addListener (this);
}

DatasetGeneratePage::~DatasetGeneratePage()
{
    model.removeListener (this);
    // The list is a member that the viewport does not own, so it is detached before both are
    // destroyed.
    viewport.setViewedComponent (nullptr, false);
}

void DatasetGeneratePage::update()
{
    const auto results = model.results;

    // Fewer results than labels means the list was started afresh: with five labels and three
    // results, all five go and three new ones are made. Lines already shown are not read again, so
    // between updates results may be appended or cut short, but not altered in place.
    if (resultLabels.size() > results.size())
    {
        listContent.removeAllChildren();
        resultLabels.clear();
        listContent.setSize (viewport.getWidth(), 0);
    }

    for (size_t i = resultLabels.size(); i < results.size(); ++i)
    {
        const auto& [kind, text] = results[i];
        auto line = std::make_unique<juce::Label>();
        line->setColour (juce::Label::backgroundColourId, RyLookAndFeel::MiddleGrey);
        switch (kind)
        {
        case DatasetGenerateModel::Result::generated:
            line->setText (text, juce::dontSendNotification);
            // Dimming the ordinary lines lets the red ones and the finished line stand out.
            line->setAlpha (0.7f);
            break;
        case DatasetGenerateModel::Result::failed:
            line->setText (text + " FAILED!", juce::dontSendNotification);
            line->setColour (juce::Label::textColourId, RyLookAndFeel::ErrorRed);
            break;
        case DatasetGenerateModel::Result::cancelled:
            line->setText (text, juce::dontSendNotification);
            line->setColour (juce::Label::textColourId, RyLookAndFeel::ErrorRed);
            break;
        case DatasetGenerateModel::Result::finished:
            line->setText (text, juce::dontSendNotification);
            break;
        }

        listContent.addAndMakeVisible (*line);
        line->sendLookAndFeelChange();
        line->setBounds (0, linePitch * (int) i, listContent.getWidth(), lineHeight);
        listContent.setSize (listContent.getWidth(), line->getBottom());
        resultLabels.push_back (std::move (line));
        viewport.setViewPositionProportionately (0.0, 1.0);
    }

    const auto total = (int) model.presets.size();
    // A failure ends the run with an error, so the presets processed are the examples made.
    const auto done = model.examples.size();
    // Three examples from ten presets show "(3 out of 10)". The count is dropped once all are
    // made, after an error, and when there are no presets, as 0 equals 0.
    const bool showProgress = done != total && model.errorMessage.isEmpty();
    titleLabel.setText (
        "[3/4]: Generate examples "
            + (showProgress ? "(" + juce::String (done) + " out of " + juce::String (total) + ")" : juce::String()),
        juce::dontSendNotification);

    // The two conditions are opposites, so exactly one of the buttons sharing the middle place is
    // visible.
    stopButton.setVisible (model.running);
    backButton.setVisible (! model.running);
    uploadButton.setEnabled (model.isNextAllowed());
}

void DatasetGeneratePage::resized()
{
    const auto layout = DatasetPageLayout::compute (getLocalBounds(), true);
    titleLabel.setBounds (layout.title);
    exitButton.setBounds (layout.leftButton);
    backButton.setBounds (layout.middleButton);
    stopButton.setBounds (layout.middleButton);
    uploadButton.setBounds (layout.rightButton);
    viewport.setBounds (layout.content);

    // update() places only the lines it adds, so the older ones get their new width here.
    for (size_t i = 0; i < resultLabels.size(); ++i)
        resultLabels[i]->setBounds (0, linePitch * (int) i, viewport.getWidth(), lineHeight);
    // Five lines give 22 * 5 - 2 = 108, the same height update() reaches line by line. The empty
    // case is separate because the formula would give -2.
    listContent.setSize (viewport.getWidth(), resultLabels.empty() ? 0 : linePitch * (int) resultLabels.size() - 2);
}

void DatasetGeneratePage::buttonClicked (juce::Button* button)
{
    // Leaving and going back are the builder's business, while stopping the run and moving on to
    // the upload go through the model.
    if (button == &exitButton)
        model.builder.exit();
    else if (button == &backButton)
        model.builder.back();
    else if (button == &stopButton)
        model.stop();
    else if (button == &uploadButton)
        model.next();
}
} // namespace ry
