/*
 * Builds the section's header and two label-and-button rows, then leaves their places to resized,
 * which reads the UI scale afresh each time and hands the layout to placeSettingsRows.
 */
#include "SettingsPresetsSection.h"

#include "SettingsLayout.h"
#include "SettingsRowPlacement.h"

#include <core/parameters/OrvaneParameterFloat.h>
#include <gui/WidgetDrawing.h>

SettingsPresetsSection::SettingsPresetsSection (OrvaneParameterFloat* scale)
    : title ({}, "Presets", scale), folderLabel ({}, "Presets folder", scale), revealButton ("REVEAL", scale),
      defaultLabel ({}, "Default settings", scale), saveButton ("SAVE", scale), uiScale (scale)
{
    title.setAlpha (0.85f);
    folderLabel.setJustificationType (juce::Justification::centredLeft);
    defaultLabel.setJustificationType (juce::Justification::centredLeft);
    for (juce::Component* child :
         std::initializer_list<juce::Component*> { &title, &folderLabel, &revealButton, &defaultLabel, &saveButton })
        addAndMakeVisible (child);
}

SettingsPresetsSection::~SettingsPresetsSection() = default;

void SettingsPresetsSection::resized()
{
    const auto scale = WidgetDrawing::scaleOf (uiScale);
    const auto layout = SettingsLayout::presets (getWidth(), getHeight(), scale);
    // Pairs are matched to layout rows by position: the folder row takes index 0, the default row
    // index 1. Reordering the pairs reorders the rows on screen.
    placeSettingsRows (layout, title, { { folderLabel, revealButton }, { defaultLabel, saveButton } });
}
