#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Three lines that bracket a group of controls: open on one side (kinds 0, 1, 4, 5)
    or stepped through the middle (kinds 2, 3, 6, 7); a kind above 7 draws nothing.
    In the text colour mixed by colourMix toward the background. Message thread. */
class Bracket : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

    /** The lines of a kind, on pixel centres; empty for an unknown kind. */
    static std::vector<juce::Line<float>> linesFor (int kind, int width, int height);

    int kind = 0;
    float colourMix = 0.0f;
};
