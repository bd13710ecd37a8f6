#pragma once

#include <juce_graphics/juce_graphics.h>

/** The process-wide typefaces made from the fonts embedded in the binary.

    Each slot is filled on first use and stays filled until the process ends, so
    every editor of a process shares the same fonts. The stored fonts keep JUCE's
    default height (14); callers take a copy and set their own height.
    Message thread (editor and widget construction). */
namespace OrvaneFonts
{
/** Lato Regular. */
juce::Font getTextRegular();
/** Lato Bold. */
juce::Font getTextBold();
/** Lato Hairline. */
juce::Font getTextHairline();
/** The display family for general text: the compact build on a main display of
    scale 2 or more, else the detailed build; chosen once per process. */
juce::Font getDisplay();
/** The display family for value read-outs: always the compact build. */
juce::Font getValueDisplay();

/** The scale factor of the main display, or 1 when there is no display
    (headless hosts, CI). Message thread. */
double getPrimaryDisplayScale();

/** The embedded bytes of one font file, for tests that read them back. */
struct EmbeddedFont
{
    const char* fileName;
    const void* data;
    int size;
};
/** Lato Regular, Bold, Hairline and the display family, in this order. */
juce::Array<EmbeddedFont> getEmbeddedFonts();
} // namespace OrvaneFonts
