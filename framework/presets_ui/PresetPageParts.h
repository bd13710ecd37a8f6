#pragma once

#include <core/parameters/OrvaneParameterBool.h>
#include <gui/FilledToggleButton.h>
#include <gui/ManagedTimerSource.h>

#include <memory>

/** Pieces the library and save pages build alike. Message thread. */
namespace PresetPageParts
{
/** The navigation strip's ACTIVE switch bound to the "active" parameter, or null without one. */
std::unique_ptr<FilledToggleButton> makeActiveSwitch (OrvaneParameterBool* active, ManagedTimerSource& timers,
                                                      OrvaneParameterFloat* uiScale);

/** Fits the tags into the label (italic "empty" at half opacity without any); the
    tooltip holds them all. */
void fitTagsIntoLabel (juce::Label& label, const juce::StringArray& tags);
} // namespace PresetPageParts
