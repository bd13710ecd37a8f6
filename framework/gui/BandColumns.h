#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The band column under the mouse: -1 when disabled or when the mouse lies above
    the top component's top edge or below the bottom component's bottom edge; else
    the equal-width column of the columns component that holds the mouse, clamped
    to 0 .. numColumns - 1. Positions are compared in the top-level component's space. */
int bandIndexForMouseEvent (const juce::MouseEvent& event, const juce::Component& top, const juce::Component& bottom,
                            const juce::Component& columns, int numColumns, bool enabled);

/** The column rule on plain numbers: x relative to the columns' left edge, W their width. */
int bandColumnForPosition (float x, float columnsWidth, int numColumns) noexcept;
