#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>

/** The 31 colours of one colour scheme, by role (see OrvaneLookAndFeel::ColourIds
    for the IDs under which they are published). */
struct ColourScheme
{
    static constexpr int numEntries = 31;
    std::array<juce::Colour, numEntries> colours {};

    juce::Colour& operator[] (int entry) noexcept { return colours[static_cast<size_t> (entry)]; }
    juce::Colour operator[] (int entry) const noexcept { return colours[static_cast<size_t> (entry)]; }
};

/** The stored schemes, entries 0..27 filled (the derived accents 28..30 empty).
    Index 0 "ORVANE", 1 "MODERN", 2 "DUAL FORGE". */
std::array<ColourScheme, 3> makeStoredColourSchemes();

/** The colour ID that publishes a scheme entry, or 0 for entries without one (21, 23). */
int colourIdForSchemeEntry (int entry) noexcept;
