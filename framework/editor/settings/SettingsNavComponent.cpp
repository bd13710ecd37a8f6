#include "SettingsNavComponent.h"

#include "SettingsLayout.h"

#include <core/parameters/OrvaneParameterFloat.h>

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
    const auto layout = SettingsLayout::navStrip (getWidth(), getHeight(), uiScale != nullptr ? uiScale->getPlainValue() : 1.0f);
    titleLabel.setBounds (layout.title);
    exitButton.setBounds (layout.exit);
}
