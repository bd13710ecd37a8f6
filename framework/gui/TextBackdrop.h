#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that fills itself with a colour of its own (a panel a shade off the
    page), so the texts inside it are read against that colour rather than the page's.
    Texts ask colourBehind, which finds the nearest one around them. Message thread. */
class TextBackdrop
{
public:
    virtual ~TextBackdrop() = default;

    /** The opaque colour this component fills itself with. */
    virtual juce::Colour getBackdropColour() const = 0;

    /** The colour behind the texts of component: the backdrop of the nearest of it and
        its parents that is one, or the page's colour where none is. */
    static juce::Colour colourBehind (const juce::Component& component);
};
