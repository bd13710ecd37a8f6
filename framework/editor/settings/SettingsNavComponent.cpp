/*
 * Lays out a title and an exit button from the current UI scale. Places are worked out only in
 * resized, so a change of scale moves nothing here until resized runs again.
 */
#include "SettingsNavComponent.h"

#include "SettingsLayout.h"

#include <core/parameters/OrvaneParameterFloat.h>
#include <gui/WidgetDrawing.h>

SettingsNavComponent::SettingsNavComponent (OrvaneParameterFloat* scale)
    : titleLabel ({}, "SETTINGS", scale), exitButton (2, scale), uiScale (scale)
{
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (exitButton);
}

SettingsNavComponent::~SettingsNavComponent() = default;

void SettingsNavComponent::resized()
{
    const auto layout = SettingsLayout::navStrip (getWidth(), getHeight(), WidgetDrawing::scaleOf (uiScale));
    titleLabel.setBounds (layout.title);
    exitButton.setBounds (layout.exit);
}
