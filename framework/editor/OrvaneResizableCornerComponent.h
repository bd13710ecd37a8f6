#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's resize corner: a hatch of diagonals 5 px apart in the accent colour.
    Dragging it resizes the editor through the editor's constrainer. */
class OrvaneResizableCornerComponent : public juce::ResizableCornerComponent
{
public:
    OrvaneResizableCornerComponent (juce::Component* editor, juce::ComponentBoundsConstrainer* sizeLimits)
        : juce::ResizableCornerComponent (editor, sizeLimits)
    {
    }

    void paint (juce::Graphics& g) override;
};
