#include "gui/LabelTextWidth.h"

int getLabelTextWidth (juce::Label& label)
{
    const auto font = label.getLookAndFeel().getLabelFont (label);
    return static_cast<int> (std::ceil (font.getStringWidthFloat (label.getText())));
}

bool labelTextFits (juce::Label& label)
{
    return getLabelTextWidth (label) <= label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth();
}
