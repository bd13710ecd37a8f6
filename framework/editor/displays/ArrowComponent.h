#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A line with an arrow head, on the background colour, in the text colour; used
    between buttons that lead one to the next. Message thread. */
class ArrowComponent : public juce::Component
{
public:
    enum Direction
    {
        right = 0,
        left = 1,
        up = 2,
        down = 3
    };

    void paint (juce::Graphics&) override;

    /** The shaft and the two strokes of the head, on pixel centres. */
    static std::array<juce::Line<float>, 3> linesFor (int direction, int width, int height) noexcept;

    int direction = right;
};
