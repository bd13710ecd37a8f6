/*
 * Shows the product's logo and version and follows the update check. The constructor registers
 * with the version checker and reads its report once; after that each change message runs
 * updateVersionStatus again, which turns the report into a VersionStatusView and copies that to
 * the label and button. Clicks are not handled here, so the buttons are public for the page to
 * listen to.
 */
#include "SettingsInfoSection.h"

#include "SettingsLayout.h"
#include "SettingsRowPlacement.h"

#include <core/processor/OrvaneAudioProcessor.h>
#include <gui/WidgetDrawing.h>

SettingsInfoSection::SettingsInfoSection (OrvaneAudioProcessor& p, const void* logoSvg, size_t logoSize)
    : title ({}, "Info", p.uiScaleParameter),
      logo (logoSvg, logoSize, juce::Colour (0xff000000),
            PluginInfoComponent::tooltipFor (p.productInfo.displayName, p.productInfo.version)),
      installedLabel ({}, "Installed version:", p.uiScaleParameter),
      versionLabel ({}, "v" + p.productInfo.version, p.uiScaleParameter), statusLabel ({}, {}, p.uiScaleParameter),
      statusButton ("UPDATE", p.uiScaleParameter), guideLabel ({}, "User Guide", p.uiScaleParameter),
      showButton ("SHOW", p.uiScaleParameter), tutorialLabel ({}, "Tutorial", p.uiScaleParameter),
      runButton ("RUN", p.uiScaleParameter), processor (p)
{
    title.setAlpha (0.85f);
    versionLabel.setJustificationType (juce::Justification::centred);
    runButton.baseFontHeight = 13.0f;
    for (auto* label : { &installedLabel, &statusLabel, &guideLabel, &tutorialLabel })
        label->setJustificationType (juce::Justification::centredLeft);
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &title, &logo, &installedLabel, &versionLabel, &statusLabel, &statusButton,
                                                   &guideLabel, &showButton, &tutorialLabel, &runButton })
        addAndMakeVisible (child);

    // Registering comes before the first read, so a check that ends between the two is still shown
    // through its message. The direct call is needed as well: a check that ended before this
    // section existed sends no new message.
    processor.versionChecker.addChangeListener (this);
    updateVersionStatus();
}

SettingsInfoSection::~SettingsInfoSection()
{
    // The checker belongs to the processor and could otherwise still call this section after it is
    // gone.
    processor.versionChecker.removeChangeListener (this);
}

void SettingsInfoSection::updateVersionStatus()
{
    const auto view = VersionStatusView::forReport (processor.versionChecker.getReport());
    // A report that says nothing yet leaves the label and button as they were.
    if (! view.known)
        return;
    statusLabel.setText (view.text, juce::dontSendNotification);
    statusLabel.setJustificationType (view.centred ? juce::Justification::centred : juce::Justification::centredLeft);
    statusLabel.setAlpha (view.alpha);
    // A button about to be hidden keeps its old text, and an unchanged text causes no extra
    // repaint.
    if (view.buttonVisible && statusButton.getButtonText() != view.buttonText)
    {
        statusButton.setButtonText (view.buttonText);
        statusButton.repaint();
    }
    statusButton.setTooltip (view.buttonTooltip);
    statusButton.setVisible (view.buttonVisible);
}

void SettingsInfoSection::resized()
{
    const auto scale = WidgetDrawing::scaleOf (processor.uiScaleParameter);
    const auto layout = SettingsLayout::info (getWidth(), getHeight(), scale);
    // The pairs follow the four rows of SettingsLayout::info. The layout ignores visibility, so a
    // hidden status button keeps its place and the rows below do not move.
    placeSettingsRows (layout, title,
                       { { installedLabel, versionLabel },
                         { statusLabel, statusButton },
                         { guideLabel, showButton },
                         { tutorialLabel, runButton } });
    logo.setBounds (layout.logo);
}
