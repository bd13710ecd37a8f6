/*
 * Measures a label's text in the font it is drawn with, with or without its borders, and compares
 * that width with the room the label has.
 */
#include "gui/LabelTextWidth.h"
#include "gui/OrvaneLabel.h"

int getLabelTextWidth (juce::Label& label)
{
    const auto font = label.getLookAndFeel().getLabelFont (label);
    return static_cast<int> (std::ceil (font.getStringWidthFloat (label.getText())));
}

int getLabelWidthForText (juce::Label& label)
{
    return getLabelTextWidth (label) + label.getBorderSize().getLeftAndRight();
}

int getLabelWidthForTextAtHeight (juce::Label& label, int height)
{
    const auto kept = label.getBounds();
    // The height has to be set before measuring because the font follows it; the zero width does
    // not enter the result.
    label.setBounds (0, 0, 0, height);
    const auto width = getLabelWidthForText (label);
    label.setBounds (kept);
    return width;
}

bool labelTextFits (juce::Label& label)
{
    const auto space = label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
    // An OrvaneLabel is asked for the font it really draws with, since that may have shrunk.
    auto* orvane = dynamic_cast<OrvaneLabel*> (&label);
    const auto font = orvane != nullptr ? orvane->getDrawnFont() : label.getLookAndFeel().getLabelFont (label);
    return std::ceil (font.getStringWidthFloat (label.getText())) <= static_cast<float> (space);
}
