#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The width in whole pixels (rounded up) of the label's current text in the font
    its look-and-feel draws it with. That font depends on the label's height, so
    give the label its final height first. No side effects. Message thread. */
int getLabelTextWidth (juce::Label& label);

/** The width a label needs to show its current text: the text's width plus the
    label's left and right borders. Same conditions as getLabelTextWidth. */
int getLabelWidthForText (juce::Label& label);

/** getLabelWidthForText as the label would need it at the given height, its bounds
    then put back: a label that a button lays out only when the button's size changes
    (a switch caption) would otherwise stay as measured, 0 wide. Message thread. */
int getLabelWidthForTextAtHeight (juce::Label& label, int height);

/** Whether the label's text fits inside its borders whole, in the font it is drawn with
    (which shrinks to fit, down to the smallest text height). Message thread. */
bool labelTextFits (juce::Label& label);
