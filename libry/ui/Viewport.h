#pragma once

#include "GrowingTreeAnimation.h"

namespace ry
{
/** The scrolling panel of the chat and history pages: a rounded panel with a gradient
    behind its content, the growing tree inside it while active, and fades at its top
    and bottom edges over the content. Message thread only. */
class Viewport : public juce::Viewport
{
public:
    Viewport();

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    GrowingTreeAnimation tree;

private:
    juce::ColourGradient backgroundGradient;
    juce::Colour cachedTopColour, cachedBottomColour;
    bool gradientDirty = true;
};
} // namespace ry
