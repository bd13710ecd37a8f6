#pragma once

#include "SettingsLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

/** One row of a settings section: its label and the control at the row's right end. */
struct SettingsRow
{
    juce::Component& label;
    juce::Component& control;
};

/** Puts a settings section's title and its rows, top to bottom, where the section's
    layout says; a section places anything else it has (a logo, a note) itself. Gives
    no more rows than the layout has. Message thread. */
void placeSettingsRows (const SettingsLayout::Section& layout, juce::Component& title, std::initializer_list<SettingsRow> rows);
