/*
 * Builds the dither section of the settings page: a title and one labelled combo box bound to the
 * processor's dither parameter. The constructor sets up and shows the children, and resized()
 * places them using the current UI scale.
 */
#include "AltivoAudioSection.h"

#include "AltivoProcessor.h"

#include <editor/settings/SettingsLayout.h>
#include <editor/settings/SettingsRowPlacement.h>
#include <gui/WidgetDrawing.h>

AltivoAudioSection::AltivoAudioSection (AltivoProcessor& p, ManagedTimerSource& timers)
    : title ({}, "Audio", p.uiScaleParameter), ditherLabel ({}, "Apply dither", p.uiScaleParameter),
      ditherBox (*p.ditherParameter, &timers), uiScale (p.uiScaleParameter)
{
    title.setAlpha (0.85f);
    ditherLabel.setJustificationType (juce::Justification::centredLeft);
    ditherBox.setJustificationType (juce::Justification::centred);
    for (juce::Component* child : std::initializer_list<juce::Component*> { &title, &ditherLabel, &ditherBox })
        addAndMakeVisible (child);
}

AltivoAudioSection::~AltivoAudioSection() = default;

void AltivoAudioSection::resized()
{
    const auto scale = WidgetDrawing::scaleOf (uiScale);
    // The 1 is the row count and matches the single label and box pair placed below.
    const auto layout = SettingsLayout::productRows (getWidth(), getHeight(), scale, 1);
    placeSettingsRows (layout, title, { { ditherLabel, ditherBox } });
}
