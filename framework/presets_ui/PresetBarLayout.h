#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the preset bar's controls go: one row of controls 20 high (times the scale)
    centred vertically, the preset list centred, the undo/redo and A/B group at the
    left, previous/next/save right of the list and settings at the right edge.
    Controls keep their full size and are centred in the slot they get, so a bar too
    narrow for them piles them up rather than hiding any. Pure. */
struct PresetBarLayout
{
    juce::Rectangle<int> undo, redo, slot, copy, library, list, previous, next, save, settings;

    static PresetBarLayout compute (int width, int height, float scale);
};
