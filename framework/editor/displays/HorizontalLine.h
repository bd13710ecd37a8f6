#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A one-pixel rule across the middle of its bounds, in the text colour mixed by
    colourMix toward the background. Message thread. */
class HorizontalLine : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

    /** The rule, on pixel centres. */
    static juce::Line<float> ruleFor (int width, int height) noexcept;

    float colourMix = 0.0f;
};
