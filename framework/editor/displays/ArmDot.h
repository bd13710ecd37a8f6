#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An empty placeholder that pages lay out like any other decoration; draws nothing. */
class ArmDot : public juce::Component
{
public:
    void paint (juce::Graphics&) override {}
    void resized() override { repaint(); }
};
