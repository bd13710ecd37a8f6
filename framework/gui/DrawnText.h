#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** One text a component paints itself (not through a child label): the text, the
    font and the area it is drawn into, in the component's own coordinates. */
struct DrawnText
{
    juce::String text;
    juce::Font font;
    juce::Rectangle<float> area;
    juce::Justification justification = juce::Justification::centred;
};

/** A component that paints texts itself tells which, from the same fonts and areas
    its paint uses, so a layout can be checked for texts cut short or drawn over each
    other without reading pixels. Message thread. */
class DrawsTexts
{
public:
    virtual ~DrawsTexts() = default;
    /** The texts the next paint draws, empty ones left out. */
    virtual std::vector<DrawnText> getDrawnTexts() = 0;
    /** The area the next paint covers with the frame it draws around those texts (a
        button's brackets or outline), in the same coordinates; empty where it draws
        none. Letters that touch it read as part of the frame. */
    virtual juce::Path getDrawnFrame() { return {}; }
};
