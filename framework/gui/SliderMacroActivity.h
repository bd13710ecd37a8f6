#pragma once

#include "gui/OrvaneLabel.h"
#include "gui/OrvaneLabelButton.h"
#include "gui/OrvaneSliderBase.h"

/** The activity rule shared by the slider macro components: the slider is at full
    strength only while the group is active and its on/off switch is on; titles
    keep full alpha; captions fade with the slider. Message thread. */
namespace SliderMacroActivity
{
void apply (juce::Component& owner, bool active, const ParameterToggleButton* onOffButton, OrvaneSliderBase& slider,
            const juce::Array<OrvaneLabel*>& titleLabels, const juce::Array<OrvaneLabel*>& captions, float minMaxAlpha);

/** Splits a title into words (space, newline, return, tab; double quotes group). */
juce::StringArray titleWords (const juce::String& title);

/** Lays the words out over lines from the bottom up, perLine = ceil (words / lines);
    returns the text of each line (each ending with a space) and the topmost line
    that received words. */
juce::StringArray titleLinesFor (const juce::String& title, int numLines, int& topLine);
} // namespace SliderMacroActivity
