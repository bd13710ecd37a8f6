/*
 * Shows one upload as a set of states derived from two model strings, the error message and the
 * dataset id. Each datasetUploadChanged() runs update(), which picks the status text, the buttons
 * and the id row, then lays the page out again. RETRY calls the model's upload() and DONE its
 * next(), while EXIT goes to the builder. The id label remembers its id by itself, so that it can
 * show a short notice in its place and then restore it.
 */
#include "DatasetUploadPage.h"

#include "DatasetBuilder.h"
#include "DatasetPageLayout.h"
#include "RyLookAndFeel.h"

#include <cmath>

namespace ry
{
void DatasetUploadPage::DatasetIdLabel::showCopiedNotice()
{
    // A second copy during the notice changes nothing, not even the time it has left.
    if (isTimerRunning())
        return;

    // Must be set before setText(), which calls textWasChanged() at once; otherwise "COPIED" would
    // be stored as the id.
    showingCopiedNotice = true;
    setText ("COPIED", juce::dontSendNotification);
    setColour (juce::Label::textColourId, RyLookAndFeel::RyVintageGreen);
    startTimer (2000);
}

void DatasetUploadPage::DatasetIdLabel::textWasChanged()
{
    // JUCE calls this for each changed text, even with dontSendNotification, so the flag alone
    // tells an id from the notice.
    if (! showingCopiedNotice)
        datasetId = getText();
}

void DatasetUploadPage::DatasetIdLabel::timerCallback()
{
    // The flag is still set here and is cleared only after the id is back in place.
    setText (datasetId, juce::dontSendNotification);
    setColour (juce::Label::textColourId, RyLookAndFeel::RyVintageGreen);
    showingCopiedNotice = false;
    stopTimer();
}

DatasetUploadPage::DatasetUploadPage (DatasetUploadModel& uploadModel) : model (uploadModel)
{
    titleLabel.setText ("[4/4]: Upload dataset", juce::dontSendNotification);
    idCaptionLabel.setText ("Your dataset ID is:", juce::dontSendNotification);
    // The cast gives the braced list one element type; with a DatasetIdLabel pointer among Label
    // pointers it could not be deduced.
    for (auto* label : { &titleLabel, &statusLabel, &idCaptionLabel, static_cast<juce::Label*> (&datasetIdLabel) })
        label->setJustificationType (juce::Justification::centred);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (statusLabel);
    addChildComponent (idCaptionLabel);
    addChildComponent (datasetIdLabel);
    addChildComponent (copyButton);
    copyButton.setColour (BaseLookAndFeel::iconColourId, RyLookAndFeel::RyVintageGreen.withAlpha ((juce::uint8) 0x80));
    copyButton.addListener (this);

    for (auto* button : { &exitButton, &retryButton, &doneButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    setWantsKeyboardFocus (true);
    update();
    model.addListener (this);
}

DatasetUploadPage::~DatasetUploadPage()
{
    model.removeListener (this);
}

void DatasetUploadPage::update()
{
    const bool hasError = model.errorMessage.isNotEmpty();
    const bool hasId = model.datasetId.isNotEmpty();

    if (hasError)
        statusLabel.setText ("Error: " + model.errorMessage, juce::dontSendNotification);
    else
        statusLabel.setText (hasId ? "Uploaded successfully." : "Uploading...", juce::dontSendNotification);
    statusLabel.setColour (juce::Label::textColourId, hasError ? RyLookAndFeel::ErrorRed : RyLookAndFeel::RyVintageGreen);

    // With neither string set only EXIT shows; an error without an id adds RETRY; an id without an
    // error leaves only DONE. RETRY and DONE are never visible together, so they can share the
    // right-hand slot.
    exitButton.setVisible (! hasId);
    retryButton.setVisible (hasError);
    doneButton.setVisible (! hasError && hasId);

    // An id arrives only with a successful upload; an error never shows one.
    const bool showId = hasId && ! hasError;
    idCaptionLabel.setVisible (showId);
    datasetIdLabel.setVisible (showId);
    copyButton.setVisible (showId);
    if (! datasetIdLabel.isShowingCopiedNotice())
        datasetIdLabel.setText (model.datasetId, juce::sendNotificationSync);

    // The block's height and the id's width depend on the model, and no size change would trigger
    // a layout when they alter.
    resized();
}

void DatasetUploadPage::resized()
{
    const auto layout = DatasetPageLayout::compute (getLocalBounds(), false);
    titleLabel.setBounds (layout.title);
    exitButton.setBounds (layout.leftButton);
    retryButton.setBounds (layout.rightButton);
    doneButton.setBounds (layout.rightButton);

    const bool hasId = model.datasetId.isNotEmpty();
    // Three 20-pixel rows with an id, one without. On a page 300 high the content is 228 high from
    // y 36, so the status line sits at 140 alone and moves to 120 once the id rows appear.
    const int blockHeight = hasId ? 60 : 20;
    const int top = layout.content.getY() + (layout.content.getHeight() - blockHeight) / 2;
    statusLabel.setBounds (0, top, getWidth(), 20);
    idCaptionLabel.setBounds (0, top + 20, getWidth(), hasId ? 20 : 0);
    // Measured in the font it is drawn with, plus the label's insets, so the id is never clipped.
    const auto idFont = datasetIdLabel.getLookAndFeel().getLabelFont (datasetIdLabel);
    const int idWidth = (int) std::ceil (idFont.getStringWidthFloat (datasetIdLabel.getText()))
                        + datasetIdLabel.getBorderSize().getLeftAndRight();
    datasetIdLabel.setBounds ((getWidth() - idWidth) / 2, top + 40, idWidth, 20);
    copyButton.setBounds (datasetIdLabel.getRight(), datasetIdLabel.getY(), 20, 20);
}

void DatasetUploadPage::buttonClicked (juce::Button* button)
{
    if (button == &exitButton)
        model.builder.exit();
    else if (button == &retryButton)
        model.upload();
    else if (button == &doneButton)
        model.next();
    else if (button == &copyButton)
    {
        // Taken from the model, since the label may be showing the notice instead of the id.
        juce::SystemClipboard::copyTextToClipboard (model.datasetId);
        datasetIdLabel.showCopiedNotice();
    }
}
} // namespace ry
