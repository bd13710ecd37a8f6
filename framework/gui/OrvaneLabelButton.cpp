/*
 * Covers a toggle button with a label that stands in for its painting and follows its size and
 * look-and-feel.
 */
#include "gui/OrvaneLabelButton.h"

OrvaneLabelButton::OrvaneLabelButton (OrvaneParameter& p, ManagedTimerSource* timers, const juce::String& name,
                                      const juce::String& faceText, OrvaneParameterFloat* uiScale)
    : ParameterToggleButton (p, timers), faceLabel (std::make_unique<OrvaneLabel> (name, faceText, uiScale))
{
    // The label takes no mouse clicks itself, so a press on the title reaches the button.
    addAndMakeVisible (*faceLabel);
}

OrvaneLabelButton::~OrvaneLabelButton()
{
    faceLabel->setLookAndFeel (nullptr);
    faceLabel.reset();
}

void OrvaneLabelButton::lookAndFeelChanged()
{
    faceLabel->setLookAndFeel (&getLookAndFeel());
}

void OrvaneLabelButton::resized()
{
    faceLabel->setBounds (getLocalBounds());
}
